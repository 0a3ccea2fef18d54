// The dialog driver: a thread timer inside the modal loop reads, acts on and ends the dialog.
#include "kit/reader/dialog_driver.h"

namespace {

const char kDialogClass[] = "#32770";

// The run in progress. Thread timers carry no context, so the timer procedures find it here;
// one run at a time on the one thread that the reader calls from.
struct ActiveRun {
  const DialogScript* script = NULL;
  DialogRun* run = NULL;
  HWND owner = NULL;
  HWND dialog = NULL;
  DWORD found_at = 0;  // GetTickCount when the dialog was found
  bool read = false;   // it showed, and was read and acted on
  DWORD read_at = 0;
  DWORD pressed_at = 0;  // the last press
  bool busy = false;
  HHOOK focus_hook = NULL;
};
ActiveRun* active_run = NULL;

// A dialog found before it shows is read when it does, or after this long in any case.
const DWORD kShowingMs = 5000;
// A press that left the dialog open is made again after this long.
const DWORD kPressAgainMs = 1000;

struct DialogSearch {
  HWND owner;
  HWND found;
};

// Whether `window` is a dialog box (of the system's dialog class), and owned by `owner` unless
// that is NULL.
bool IsDialogOf(HWND window, HWND owner) {
  char class_name[16];
  return window != NULL && GetClassNameA(window, class_name, sizeof class_name) != 0 &&
         lstrcmpA(class_name, kDialogClass) == 0 &&
         (owner == NULL || GetWindow(window, GW_OWNER) == owner);
}

BOOL CALLBACK MatchDialog(HWND window, LPARAM context) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(context);
  if (!IsDialogOf(window, search->owner)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindOwnedDialog(HWND owner) {
  DialogSearch search = {owner, NULL};
  EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int stored = GetWindowTextA(window, &text[0], length + 1);
  text.resize(stored > 0 ? static_cast<size_t>(stored) : 0);
  return text;
}

std::string ComboItem(HWND combo, int index) {
  LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return std::string();
  std::string item(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item[0]));
  item.resize(static_cast<size_t>(length));
  return item;
}

ControlSnapshot SnapshotControl(HWND dialog, HWND control) {
  ControlSnapshot c;
  c.id = GetDlgCtrlID(control);
  char class_name[64];
  int class_length = GetClassNameA(control, class_name, sizeof class_name);
  c.class_name.assign(class_name, class_length > 0 ? static_cast<size_t>(class_length) : 0);
  c.text = WindowText(control);
  c.style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  c.ex_style = static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE));
  GetWindowRect(control, &c.rect);
  MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&c.rect), 2);
  c.enabled = IsWindowEnabled(control) != FALSE;
  c.visible = IsWindowVisible(control) != FALSE;
  if (lstrcmpiA(class_name, "Button") == 0) {
    c.check_state = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
  } else if (lstrcmpiA(class_name, "ComboBox") == 0) {
    int count = static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) c.items.push_back(ComboItem(control, i));
    c.selection = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
  } else if (lstrcmpiA(class_name, "Edit") == 0) {
    c.text_limit = static_cast<int>(SendMessageA(control, EM_GETLIMITTEXT, 0, 0));
  }
  return c;
}

// Notes the first control of a dialog of our owner that is given the focus. The dialog manager asks
// for it right after WM_INITDIALOG; a hook sees the request even when this thread is in the
// background and the focus itself does not come.
LRESULT CALLBACK FocusHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_SETFOCUS && active_run != NULL && active_run->run->initial_focus_id == 0) {
    HWND target = reinterpret_cast<HWND>(wparam);
    if (IsDialogOf(GetParent(target), active_run->owner)) {
      active_run->run->initial_focus_id = GetDlgCtrlID(target);
    }
  }
  return CallNextHookEx(NULL, code, wparam, lparam);
}

// What a push button sends its dialog when it is clicked. Sent directly rather than through
// BM_CLICK, whose mouse capture can be lost while another process's window takes the foreground.
// A person cannot click a button that is missing, hidden or disabled: gives why, or "".
std::string ClickPushButton(HWND dialog, int id, const char* name) {
  HWND button = GetDlgItem(dialog, id);
  if (button == NULL) return std::string("the dialog has no ") + name + " button";
  if (!IsWindowVisible(button)) return std::string("the ") + name + " button is hidden";
  if (!IsWindowEnabled(button)) return std::string("the ") + name + " button is disabled";
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return "";
}

void PostKey(HWND dialog, WPARAM key) {
  HWND focus = GetFocus();
  HWND target = focus != NULL && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// Makes the press; gives why it could not be made as a person would, or "".
std::string Press(HWND dialog, DialogPress press) {
  switch (press) {
    case DialogPress::kOkButton:
      return ClickPushButton(dialog, IDOK, "OK");
    case DialogPress::kCancelButton:
      return ClickPushButton(dialog, IDCANCEL, "Cancel");
    case DialogPress::kOkCommand:
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      break;
    case DialogPress::kEscapeCommand:
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      break;
    case DialogPress::kEscapeKey:
      PostKey(dialog, VK_ESCAPE);
      break;
    case DialogPress::kEnterKey:
      PostKey(dialog, VK_RETURN);
      break;
    case DialogPress::kCloseMessage:
      PostMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    case DialogPress::kCloseBox:
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case DialogPress::kNone:
      break;
  }
  return "";
}

// The tick: find the dialog, wait for it to show, read it and act, then press (with a picture to
// take, the press waits for the next tick, when the modal loop has gone idle and painted it), and
// press again while it stays open and enabled (a disabled dialog has a box of its own open).
void OnTick() {
  ActiveRun& a = *active_run;
  const DWORD now = GetTickCount();
  if (a.dialog != NULL && !IsWindow(a.dialog)) {
    if (a.read) return;  // it closed; the call returns
    a.dialog = NULL;
  }
  if (a.dialog == NULL) {
    a.dialog = FindOwnedDialog(a.owner);
    // A dialog of the thread with another owner (or none) is still the plug-in's dialog, opened
    // without the owner it was given.
    if (a.dialog == NULL) {
      a.dialog = FindOwnedDialog(NULL);
      a.run->unowned = a.dialog != NULL;
    }
    if (a.dialog == NULL) return;
    a.run->opened = true;
    a.found_at = now;
  }
  if (!a.read) {
    if (!IsWindowVisible(a.dialog) && now - a.found_at < kShowingMs) return;
    a.run->owner_disabled = !IsWindowEnabled(a.owner);
    a.run->shown = SnapshotDialog(a.dialog);
    if (a.script->action) a.script->action(a.dialog);
    a.read = true;
    a.read_at = now;
    if (a.script->take_picture) return;
  }
  if (a.script->press == DialogPress::kNone) return;
  if (a.run->presses == 0) {
    if (a.script->take_picture) a.run->picture = TakePicture(a.dialog);
    a.run->before_press = SnapshotDialog(a.dialog);
  } else if (now - a.pressed_at < kPressAgainMs || !IsWindowEnabled(a.dialog) ||
             !IsWindowVisible(a.dialog)) {
    return;
  }
  a.run->could_not_press = Press(a.dialog, a.script->press);
  ++a.run->presses;
  a.pressed_at = now;
}

void CALLBACK TickTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (active_run == NULL || active_run->busy) return;
  active_run->busy = true;
  OnTick();
  active_run->busy = false;
}

BOOL CALLBACK EndStuckDialog(HWND window, LPARAM) {
  if (IsDialogOf(window, NULL)) EndDialog(window, kSafetyResult);
  return TRUE;
}

// Ends a dialog that stays open too long after it was read; runs whatever the tick is doing.
void CALLBACK SafetyTimer(HWND, UINT, UINT_PTR, DWORD) {
  ActiveRun* a = active_run;
  if (a == NULL || !a->read || GetTickCount() - a->read_at < a->script->safety_ms) return;
  a->run->timed_out = true;
  EnumThreadWindows(GetCurrentThreadId(), EndStuckDialog, 0);
}

HWND CreateOwnerWindow() {
  return CreateWindowExA(0, "Static", "Stand-in reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                         640, 480, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

}  // namespace

const ControlSnapshot* DialogSnapshot::Control(int id) const {
  for (const ControlSnapshot& c : controls) {
    if (c.id == id) return &c;
  }
  return NULL;
}

DialogSnapshot SnapshotDialog(HWND dialog) {
  DialogSnapshot s;
  s.caption = WindowText(dialog);
  s.style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  s.ex_style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
  GetWindowRect(dialog, &s.window_rect);
  GetClientRect(dialog, &s.client_rect);
  s.owner = GetWindow(dialog, GW_OWNER);
  HWND focus = GetFocus();
  if (focus != NULL && IsChild(dialog, focus)) s.focus_id = GetDlgCtrlID(focus);
  for (HWND c = GetWindow(dialog, GW_CHILD); c != NULL; c = GetWindow(c, GW_HWNDNEXT)) {
    s.controls.push_back(SnapshotControl(dialog, c));
  }
  return s;
}

void TypeText(HWND dialog, int control_id, const std::string& text) {
  HWND edit = GetDlgItem(dialog, control_id);
  int end = GetWindowTextLengthA(edit);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ClickButton(HWND dialog, int control_id) {
  HWND button = GetDlgItem(dialog, control_id);
  if (button != NULL) SendMessageA(button, BM_CLICK, 0, 0);
}

namespace {

// An owner window of the driver's own that is a window when the call is made: a few tries, since
// under Wine a process's first window can be lost with the desktop (below).
HWND MakeOwnerWindow() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    HWND owner = CreateOwnerWindow();
    if (owner != NULL && IsWindow(owner)) return owner;
    if (owner != NULL) DestroyWindow(owner);
    Sleep(100);
  }
  return NULL;
}

DialogRun RunDialogOnce(const std::function<int32_t(HWND owner)>& open,
                        const DialogScript& script) {
  DialogRun run;
  ActiveRun active;
  active.script = &script;
  active.run = &run;
  const bool own_owner = script.owner == NULL;
  active.owner = own_owner ? MakeOwnerWindow() : script.owner;
  if (own_owner && active.owner == NULL) {
    run.owner_lost = true;
    return run;
  }

  ActiveRun* outer = active_run;
  active_run = &active;
  active.focus_hook = SetWindowsHookExA(WH_CBT, FocusHook, NULL, GetCurrentThreadId());
  UINT_PTR tick = SetTimer(NULL, 0, script.tick_ms, TickTimer);
  UINT_PTR safety = SetTimer(NULL, 0, 250, SafetyTimer);
  run.result = open(active.owner);
  KillTimer(NULL, safety);
  KillTimer(NULL, tick);
  if (active.focus_hook != NULL) UnhookWindowsHookEx(active.focus_hook);
  active_run = outer;

  run.owner_lost = own_owner && !IsWindow(active.owner);
  run.owner_enabled_after = IsWindowEnabled(active.owner) != FALSE;
  if (own_owner && !run.owner_lost) DestroyWindow(active.owner);
  return run;
}

}  // namespace

// DialogBox answers 0, and shows nothing, when its owner is not a window. Under Wine the desktop
// process, which every top-level window hangs from, ends soon after the last process that used it
// and starts again with the next (a run of tests starts and ends it again and again); a window
// made while the old one is still ending can go with it. So a run whose own owner could not be
// made, or was gone when the call returned without a dialog, is no answer of the plug-in's: it is
// made again with a fresh owner, and said to be lost only when that keeps happening.
DialogRun RunDialog(const std::function<int32_t(HWND owner)>& open, const DialogScript& script) {
  DialogRun run;
  for (int attempt = 0; attempt < 3; ++attempt) {
    run = RunDialogOnce(open, script);
    if (run.opened || !run.owner_lost) break;
  }
  return run;
}
