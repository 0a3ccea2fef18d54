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
  int ticks_since_found = 0;
  bool pressed = false;
  bool busy = false;
  HHOOK focus_hook = NULL;
};
ActiveRun* active_run = NULL;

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
void ClickPushButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button == NULL || !IsWindowVisible(button) || !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PostKey(HWND dialog, WPARAM key) {
  HWND focus = GetFocus();
  HWND target = focus != NULL && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void Press(HWND dialog, DialogPress press) {
  switch (press) {
    case DialogPress::kOkButton:
      ClickPushButton(dialog, IDOK);
      break;
    case DialogPress::kCancelButton:
      ClickPushButton(dialog, IDCANCEL);
      break;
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
}

// First tick that finds the dialog: read it and act. With a picture to take, the press waits for
// the next tick, when the modal loop has gone idle and painted the dialog.
void OnTick() {
  ActiveRun& a = *active_run;
  if (a.pressed) return;
  if (a.dialog == NULL || !IsWindow(a.dialog)) {
    a.dialog = FindOwnedDialog(a.owner);
    // A dialog of the thread with another owner (or none) is still the plug-in's dialog, opened
    // without the owner it was given.
    if (a.dialog == NULL) {
      a.dialog = FindOwnedDialog(NULL);
      a.run->unowned = a.dialog != NULL;
    }
    if (a.dialog == NULL) return;
    a.run->opened = true;
    a.run->owner_disabled = !IsWindowEnabled(a.owner);
    a.run->shown = SnapshotDialog(a.dialog);
    if (a.script->action) a.script->action(a.dialog);
    a.ticks_since_found = 0;
  } else {
    ++a.ticks_since_found;
  }
  if (a.script->take_picture && a.ticks_since_found < 1) return;
  if (a.script->take_picture) a.run->picture = TakePicture(a.dialog);
  a.run->before_press = SnapshotDialog(a.dialog);
  a.pressed = true;
  Press(a.dialog, a.script->press);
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

void CALLBACK SafetyTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (active_run == NULL) return;
  active_run->run->timed_out = true;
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

DialogRun RunDialog(const std::function<int32_t(HWND owner)>& open, const DialogScript& script) {
  DialogRun run;
  ActiveRun active;
  active.script = &script;
  active.run = &run;
  const bool own_owner = script.owner == NULL;
  active.owner = own_owner ? CreateOwnerWindow() : script.owner;

  ActiveRun* outer = active_run;
  active_run = &active;
  active.focus_hook = SetWindowsHookExA(WH_CBT, FocusHook, NULL, GetCurrentThreadId());
  UINT_PTR tick = SetTimer(NULL, 0, script.tick_ms, TickTimer);
  UINT_PTR safety = SetTimer(NULL, 0, script.safety_ms, SafetyTimer);
  run.result = open(active.owner);
  KillTimer(NULL, safety);
  KillTimer(NULL, tick);
  if (active.focus_hook != NULL) UnhookWindowsHookEx(active.focus_hook);
  active_run = outer;

  run.owner_enabled_after = IsWindowEnabled(active.owner) != FALSE;
  if (own_owner) DestroyWindow(active.owner);
  return run;
}
