// The format probe and the converter, and the text positions that the Go-to command uses.
#ifndef CONVERT_CONVERTER_H
#define CONVERT_CONVERTER_H

#include <stdint.h>
#include <windows.h>

// The last text that a conversion of a document with a body produced.
struct TextPositions {
  uint32_t text_end;     // its length, as HostRecode gave it
  uint32_t text_middle;  // text_end halved, rounded down
};

extern TextPositions text_positions;

int32_t WINAPI ProbeFormat(const uint8_t* data, uint32_t length, uint32_t reserved);
int32_t WINAPI ConvertText(const uint8_t* data, int32_t length, char** out_text,
                           int32_t* out_length, uint32_t tab_width, uint32_t reserved);

#endif
