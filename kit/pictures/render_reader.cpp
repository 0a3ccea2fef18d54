// Opens the stand-in reader's window with a plug-in and a document, opens the plug-in's menu in
// the menu bar and saves a picture of the window with the menu open, as a BMP file.
//   render_reader PLUGIN DOCUMENT OUT.bmp [LANGUAGE_NAME]
// With a language name, that language is chosen from the Language menu first, so the plug-in's
// menu shows its texts from the matching language file beside the program.
#include <stdio.h>

#include <string>

#include "kit/reader/dialog_driver.h"
#include "kit/reader/stand_in_reader.h"
#include "kit/reader_app/reader_app_res.h"
#include "kit/reader_app/reader_window.h"

namespace {

const char kMenuClass[] = "#32768";

// The picture being made. Thread timers carry no context, so the timer procedure finds it here.
struct Rendering {
  HWND window = NULL;
  int ticks = 0;
  DialogPicture picture;
};
Rendering* rendering = NULL;

// Lays the open menu over the window's picture, where it stands on the screen.
void PasteMenu(HWND menu, DialogPicture* picture) {
  RECT window_rect, menu_rect;
  GetWindowRect(rendering->window, &window_rect);
  GetWindowRect(menu, &menu_rect);
  DialogPicture shown = TakePicture(menu);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const int to_x = menu_rect.left - window_rect.left + x;
      const int to_y = menu_rect.top - window_rect.top + y;
      if (to_x < 0 || to_y < 0 || to_x >= picture->width || to_y >= picture->height) continue;
      picture->pixels[static_cast<size_t>(to_y) * picture->width + to_x] =
          shown.pixels[static_cast<size_t>(y) * shown.width + x];
    }
  }
}

// Inside the menu loop: once the menu has been shown and painted, take the picture and end it.
void CALLBACK MenuTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowA(kMenuClass, NULL);
  if (menu == NULL || !IsWindowVisible(menu) || ++rendering->ticks < 3) return;
  rendering->picture = TakePicture(rendering->window);
  PasteMenu(menu, &rendering->picture);
  EndMenu();
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void PostKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// The Language menu's item for `name`, or 0.
UINT LanguageItem(HWND window, const std::string& name) {
  HMENU bar = GetMenu(window);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU sub = GetSubMenu(bar, i);
    if (sub == NULL || GetMenuState(sub, IDM_LANGUAGE_BUILT_IN, MF_BYCOMMAND) == 0xFFFFFFFFu) {
      continue;
    }
    for (int j = 0; j < GetMenuItemCount(sub); ++j) {
      char text[256] = "";
      GetMenuStringA(sub, j, text, sizeof(text), MF_BYPOSITION);
      if (name == text) return GetMenuItemID(sub, j);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: render_reader PLUGIN DOCUMENT OUT.bmp [LANGUAGE_NAME]\n");
    return 2;
  }
  ReaderStart start;
  start.plugin_path = argv[1];
  start.document_path = argv[2];
  start.language_dir = PathBesideProgram("languages");
  Rendering r;
  rendering = &r;
  r.window = CreateReaderWindow(start);
  if (r.window == NULL) return 1;
  PumpMessages();  // loads the plug-in and the document
  if (argc == 5) {
    UINT item = LanguageItem(r.window, argv[4]);
    if (item == 0) {
      fprintf(stderr, "render_reader: no language file for %s\n", argv[4]);
      return 1;
    }
    SendMessageA(r.window, WM_COMMAND, item, 0);
  }
  // The plug-in's menu stands right before Help: from File, go right to it and open it.
  const int plugin_menu = GetMenuItemCount(GetMenu(r.window)) - 2;
  UINT_PTR timer = SetTimer(NULL, 0, 50, MenuTimer);
  for (int i = 0; i < plugin_menu; ++i) PostKey(r.window, VK_RIGHT);
  PostKey(r.window, VK_DOWN);
  SendMessageA(r.window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  KillTimer(NULL, timer);
  DestroyWindow(r.window);
  if (r.picture.empty()) {
    fprintf(stderr, "render_reader: the plug-in's menu could not be pictured\n");
    return 1;
  }
  if (!r.picture.SaveBmp(argv[3])) {
    fprintf(stderr, "render_reader: cannot write %s\n", argv[3]);
    return 1;
  }
  printf("%s: %d x %d\n", argv[3], r.picture.width, r.picture.height);
  return 0;
}
