// Pictures of a painted dialog as the user sees it, and the BMP files they are saved as.
#ifndef KIT_READER_DIALOG_PICTURE_H
#define KIT_READER_DIALOG_PICTURE_H

#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

// The painted dialog, frame and caption included: top-down rows of 0x00RRGGBB pixels.
struct DialogPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
  // Writes a 24-bit BMP; false when the file cannot be written or there is no picture.
  bool SaveBmp(const std::string& path) const;
};

// Takes the picture of `dialog` from its window DC (caption and frame included); empty when the
// window cannot be pictured. The dialog must have been painted.
DialogPicture TakePicture(HWND dialog);

#endif
