// Dialog pictures: a BitBlt from the window DC into a 32-bpp DIB section, and a 24-bit BMP writer.
#include "kit/reader/dialog_picture.h"

#include <stdio.h>

DialogPicture TakePicture(HWND dialog) {
  DialogPicture picture;
  RECT r;
  if (!GetWindowRect(dialog, &r)) return picture;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return picture;

  HDC window_dc = GetWindowDC(dialog);
  if (window_dc == NULL) return picture;
  HDC memory_dc = CreateCompatibleDC(window_dc);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = NULL;
  HBITMAP bitmap = CreateDIBSection(memory_dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  if (memory_dc != NULL && bitmap != NULL) {
    HGDIOBJ previous = SelectObject(memory_dc, bitmap);
    if (BitBlt(memory_dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY)) {
      GdiFlush();
      const uint32_t* pixels = static_cast<const uint32_t*>(bits);
      picture.width = width;
      picture.height = height;
      picture.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
      for (uint32_t& p : picture.pixels) p &= 0x00FFFFFFu;
    }
    SelectObject(memory_dc, previous);
  }
  if (bitmap != NULL) DeleteObject(bitmap);
  if (memory_dc != NULL) DeleteDC(memory_dc);
  ReleaseDC(dialog, window_dc);
  return picture;
}

bool DialogPicture::SaveBmp(const std::string& path) const {
  if (empty()) return false;
  const uint32_t row_size = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t image_size = row_size * static_cast<uint32_t>(height);
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + image_size;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;  // bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = image_size;

  FILE* out = fopen(path.c_str(), "wb");
  if (out == NULL) return false;
  bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1;
  std::vector<uint8_t> row(row_size, 0);
  for (int y = height - 1; ok && y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row[x * 3] = static_cast<uint8_t>(p);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
    ok = fwrite(row.data(), 1, row.size(), out) == row.size();
  }
  return fclose(out) == 0 && ok;
}
