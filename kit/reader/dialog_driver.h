// Drives a modal dialog of the plug-in from inside its modal loop, as a user would: runs the call
// that opens it, finds the dialog from a thread timer, records what it shows, lets the caller act
// on it, then ends it the chosen way. A safety timer ends a dialog that does not close, so a run
// can never hang. Shared by the tests and the tools.
//
//   DialogScript script;
//   script.press = DialogPress::kCancelButton;
//   DialogRun run = RunDialog([&](HWND owner) { return d.show_options(owner); }, script);
//   run.result, run.opened, run.shown.caption, run.shown.Control(105)->text_limit, ...
#ifndef KIT_READER_DIALOG_DRIVER_H
#define KIT_READER_DIALOG_DRIVER_H

#include <stdint.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/reader/dialog_picture.h"

// How the dialog is ended once it has been read and acted on.
enum class DialogPress {
  kOkButton,       // the OK button's click (1, BN_CLICKED), when the dialog has that button
  kCancelButton,   // the Cancel button's click (2, BN_CLICKED), when the dialog has that button
  kOkCommand,      // WM_COMMAND 1, posted, with the OK button as sender
  kEscapeCommand,  // WM_COMMAND 2 with no sender: what the dialog manager sends for Escape
  kEscapeKey,      // a posted Escape key press, translated by the modal loop
  kEnterKey,       // a posted Enter key press, translated by the modal loop
  kCloseMessage,   // WM_CLOSE, as the close box sends it
  kCloseBox,       // WM_SYSCOMMAND SC_CLOSE: the close box or Alt+F4
  kNone,           // nothing: the caller's action ends the dialog, or the safety timer does
};

// One child control as it stands.
struct ControlSnapshot {
  int id = 0;
  std::string class_name;  // as GetClassNameA gives it, e.g. "Button", "Edit", "Static"
  std::string text;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect = {};                  // in the dialog's client coordinates, pixels
  int check_state = -1;            // BM_GETCHECK for buttons, -1 for other classes
  std::vector<std::string> items;  // combo boxes: the list, in order
  int selection = -1;              // combo boxes: CB_GETCURSEL
  int text_limit = -1;             // edit fields: EM_GETLIMITTEXT
  bool enabled = false;
  bool visible = false;
};

// The dialog and its direct children, in creation order.
struct DialogSnapshot {
  std::string caption;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT window_rect = {};  // screen pixels
  RECT client_rect = {};
  HWND owner = NULL;
  // The control that holds the keyboard focus now; 0 when none does, as when another process's
  // window is in the foreground (tests that run side by side take turns).
  int focus_id = 0;
  std::vector<ControlSnapshot> controls;
  // The resource identifier of the dialog template it was made from, where whoever ran the
  // dialog watched for it (the workbench does); 0 when that is not known.
  int32_t template_id = 0;

  // The control with this identifier, or NULL.
  const ControlSnapshot* Control(int id) const;
};

struct DialogScript {
  // Called once, inside the modal loop, after `shown` has been taken.
  std::function<void(HWND dialog)> action;
  DialogPress press = DialogPress::kOkButton;
  bool take_picture = false;  // taken after the action, once the dialog has been painted
  HWND owner = NULL;          // the owner window to pass; NULL: a fresh one for this run
  UINT tick_ms = 30;
  // A dialog still open this long after it was read (and pressed) is ended with kSafetyResult.
  // Counted from then, not from the call: building a dialog of thousands of controls on a busy
  // machine may take longer than any such limit.
  UINT safety_ms = 15000;
};

// Result of a dialog that the safety timer had to end.
const int32_t kSafetyResult = -7777;

struct DialogRun {
  int32_t result = 0;           // what the call gave
  bool opened = false;          // a dialog was found inside the call
  bool timed_out = false;       // the safety timer ended it
  bool owner_disabled = false;  // the owner window was disabled while the dialog ran
  bool unowned = false;         // the dialog found has another owner than the one given
  bool owner_enabled_after = false;
  // The control that the dialog was first given the keyboard focus to as it opened (0: none), as
  // SetFocus was asked for it, whether or not the dialog was in the foreground.
  int initial_focus_id = 0;
  // Why the press could not be made as a person would make it ("" when it could): the button is
  // missing, hidden or disabled. The press is tried again while the dialog stays open.
  std::string could_not_press;
  int presses = 0;  // how often the press was made (again while the dialog stayed open)
  // The driver's own owner window could not be made, or was no window any more when the call
  // returned: a run without a dialog is then no answer of the plug-in's (see RunDialog).
  bool owner_lost = false;
  DialogSnapshot shown;         // as the dialog opened, before the action
  DialogSnapshot before_press;  // after the action, just before the press
  DialogPicture picture;
};

// Runs `open` with the script's owner window, or a fresh one (a plain visible top-level window,
// destroyed afterwards), and drives the dialog that it opens on this thread: the window of the
// dialog class that this owner owns. The dialog is read once it shows, as a person first sees it
// (a template without WS_VISIBLE shows only when the modal loop first goes idle); a press that
// leaves the dialog open is made again while the dialog is enabled.
DialogRun RunDialog(const std::function<int32_t(HWND owner)>& open, const DialogScript& script);

// Takes a snapshot of any dialog.
DialogSnapshot SnapshotDialog(HWND dialog);

// Types `text` at the end of an edit control's text as a user would (EM_REPLACESEL): what goes
// beyond the control's limit is refused.
void TypeText(HWND dialog, int control_id, const std::string& text);

// Clicks a button (BM_CLICK): automatic radio buttons and check boxes switch themselves.
void ClickButton(HWND dialog, int control_id);

#endif
