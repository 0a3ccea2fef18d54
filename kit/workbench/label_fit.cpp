// Measuring labels inside the open dialog: the control's font, its client area, and the room that
// a check box, a radio button or a group box frame takes from it.
#include "kit/workbench/label_fit.h"

#include <windows.h>

#include "kit/workbench/console_text.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/text_ids.h"

namespace {

// What Measure finds for one label, in pixels: `needed` is the extent of the text, `room` the
// client area less what the control itself takes up. MeasureLabels compares the two and puts
// `kind` into its messages.
struct Measurement {
  SIZE needed;
  SIZE room;
  const char* kind;
  bool wraps;  // static texts wrap; buttons show a single line
};

bool IsTickBox(DWORD style) {
  DWORD type = style & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Static texts wrap at word breaks within the control; buttons show one line.
Measurement Measure(HWND control, const std::string& text) {
  char class_name[32] = "";
  GetClassNameA(control, class_name, sizeof(class_name));
  DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  RECT client;
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  // WM_GETFONT gives NULL when the control draws in the system font, so that font is selected in
  // its place; measuring in any other would give wrong widths.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font != NULL ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);

  // Window class names ignore case, so the comparison does too. Anything that is not a static text
  // is measured as a button.
  bool is_static = lstrcmpiA(class_name, "Static") == 0;
  Measurement m = {{0, 0}, {client.right, client.bottom}, "control", is_static};
  // A static text starts with the control's width, at which it wraps and grows downwards; a single
  // line starts at 0 and is widened to its text.
  RECT r = {0, 0, is_static ? client.right : 0, 0};
  // DT_CALCRECT only computes `r` and draws nothing. A word wider than a static control widens
  // `r`, so it shows up as too wide although the text wraps. An "&" that marks an access key takes
  // no width.
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | (is_static ? DT_WORDBREAK : DT_SINGLELINE));
  m.needed.cx = r.right;
  m.needed.cy = r.bottom;
  if (is_static) {
    m.kind = "static text";
  } else if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
    m.kind = "group box";
    m.room.cx -= 2 * metrics.tmAveCharWidth;  // the frame's corners on both sides of the title
    // The title sits on the frame in a single line, so its height is held against one line of the
    // font and not against the whole box.
    m.room.cy = metrics.tmHeight;
  } else if (IsTickBox(style)) {
    DWORD type = style & BS_TYPEMASK;
    m.kind = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ? "radio button" : "check box";
    // The room beside the mark: with a client width of 120, a mark of 15 and an average character
    // of 6, it is 120 - 15 - 3 = 102.
    m.room.cx -= GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth / 2;
  } else {
    m.kind = "button";
    m.room.cx -= 2 * GetSystemMetrics(SM_CXEDGE);
  }
  // The control's font must be out of the device context before that is released. The font belongs
  // to the dialog, so it is not deleted here.
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return m;
}

// The first words of a long text are enough to recognise it.
std::string Beginning(const std::string& text) {
  // 40 characters are shown whole; from 41 on, 37 and three dots make 40 again.
  return Shown(text.size() <= 40 ? text : text.substr(0, 37) + "...");
}

std::string Size(SIZE size) { return std::to_string(size.cx) + " x " + std::to_string(size.cy); }

}  // namespace

// Runs each dialog once with `measure` as its action, so the controls exist with their real font
// and size while the new texts are measured against them. A dialog without a callback never
// reaches `measure` and adds neither findings nor counts.
std::vector<Finding> MeasureLabels(StandInReader* reader, const LanguageFileReport& report,
                                   int* measured) {
  std::vector<Finding> findings;
  *measured = 0;
  for (DialogKind dialog : PluginDialogs(*reader->descriptor())) {
    auto measure = [&](HWND window) {
      for (const UsedEntry& entry : report.entries) {
        for (const TextUse& use : TextUses()) {
          // Passes over uses that belong to another dialog, the caption, which is no child
          // control, and texts that are not the whole label, whose width alone would not tell
          // whether the label fits.
          if (use.text_id != entry.text_id || use.dialog != dialog || use.control == kCaption ||
              !use.whole_label) {
            continue;
          }
          HWND control = GetDlgItem(window, use.control);
          if (control == NULL) continue;
          Measurement m = Measure(control, entry.text);
          // Counted once for each control, before the tests, so a label with both findings below
          // still counts as one, and a text used on two controls counts twice.
          ++*measured;
          if (!m.wraps && entry.text.find('\n') != std::string::npos) {
            findings.push_back({entry.line, kWarning,
                                std::to_string(entry.text_id) + " has a line break, which the " +
                                    m.kind + " " + std::to_string(use.control) + " of the " +
                                    DialogName(dialog) + " cannot show"});
          }
          // Either direction is enough, and an exact fit passes: 102 pixels in a room of 102 are
          // fine, 103 are not.
          if (m.needed.cx > m.room.cx || m.needed.cy > m.room.cy) {
            findings.push_back({entry.line, kWarning,
                                std::to_string(entry.text_id) + " " + Beginning(entry.text) +
                                    " does not fit: it needs " + Size(m.needed) + " pixels, the " +
                                    m.kind + " " + std::to_string(use.control) + " of the " +
                                    DialogName(dialog) + " has " + Size(m.room)});
          }
        }
      }
    };
    // Left by Escape and not by OK, as the dialog is opened only to be measured and nothing in it
    // should be confirmed.
    RunPluginDialog(reader, dialog, DialogPress::kEscapeCommand, measure);
  }
  return findings;
}
