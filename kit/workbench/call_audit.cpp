// The audit after each callback.
#include "kit/workbench/call_audit.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "kit/shared/plugin_calls.h"
#include "kit/shared/running_callback.h"

namespace {

struct ControlWords {
  uint16_t x87;
  uint32_t sse;
};

ControlWords TakeControlWords() {
  ControlWords words = {0, 0};
  __asm__ volatile("fnstcw %0" : "=m"(words.x87));
  __asm__ volatile("stmxcsr %0" : "=m"(words.sse));
  return words;
}

void SetControlWords(const ControlWords& words) {
  __asm__ volatile("fldcw %0" : : "m"(words.x87));
  __asm__ volatile("ldmxcsr %0" : : "m"(words.sse));
}

// The plug-in's half of the descriptor, with the texts and the table it points to.
struct PluginHalf {
  PluginDescriptor words;
  std::string file_mask;
  std::vector<PluginCommand> commands;
};

PluginHalf TakePluginHalf(const PluginDescriptor& d) {
  PluginHalf half;
  half.words = d;
  ReadText(d.file_mask, MAX_PATH, &half.file_mask);
  if (d.command_count > 0 && d.command_count <= kMostListed &&
      IsReadable(d.commands, sizeof(PluginCommand) * static_cast<size_t>(d.command_count))) {
    half.commands.assign(d.commands, d.commands + d.command_count);
  }
  return half;
}

// The names of the plug-in's words that differ between the two halves.
std::string ChangedWords(const PluginHalf& was, const PluginHalf& now) {
  const PluginDescriptor& a = was.words;
  const PluginDescriptor& b = now.words;
  std::string changed;
  auto note = [&changed](bool differs, const char* name) {
    if (differs) changed += std::string(changed.empty() ? "" : ", ") + name;
  };
  note(a.size != b.size, "size");
  note(a.name != b.name, "name");
  note(a.fixed_8 != b.fixed_8 || a.fixed_16 != b.fixed_16 || a.fixed_28 != b.fixed_28 ||
           a.fixed_36 != b.fixed_36 || a.fixed_40 != b.fixed_40 || a.fixed_44 != b.fixed_44 ||
           a.fixed_52 != b.fixed_52,
       "the fixed words");
  note(a.option_names != b.option_names || a.option_count != b.option_count, "the option names");
  note(a.option_values != b.option_values, "option_values");
  note(a.file_mask != b.file_mask || was.file_mask != now.file_mask, "the file mask");
  note(a.menu_id != b.menu_id, "menu_id");
  note(a.command_count != b.command_count || a.commands != b.commands ||
           was.commands.size() != now.commands.size() ||
           (!was.commands.empty() && memcmp(was.commands.data(), now.commands.data(),
                                            was.commands.size() * sizeof(PluginCommand)) != 0),
       "the command table");
  note(a.get_text != b.get_text || a.show_options != b.show_options || a.probe != b.probe ||
           a.convert != b.convert,
       "the callbacks");
  return changed;
}

// A visible top-level window of this thread, as "class \"caption\""; "" when there is none.
BOOL CALLBACK FirstVisible(HWND window, LPARAM found) {
  if (!IsWindowVisible(window)) return TRUE;
  char class_name[64] = "", caption[128] = "";
  GetClassNameA(window, class_name, sizeof class_name);
  GetWindowTextA(window, caption, sizeof caption);
  *reinterpret_cast<std::string*>(found) = std::string(class_name) + " \"" + caption + "\"";
  return FALSE;
}

// Written by StartCallAudit and AuditCallEnd; the plug-in is called on one thread only.
struct Audit {
  const PluginDescriptor* descriptor = NULL;
  PluginHalf half;
  ControlWords words = {0, 0};
  bool descriptor_told = false;
  bool words_told = false;
  bool window_told = false;
  bool own_dialog_told = false;
  int dialogs_expected = 0;
  bool auditing = false;
  std::vector<std::string> findings;
};
Audit audit;

}  // namespace

void StartCallAudit(const PluginDescriptor* descriptor) {
  audit.descriptor = descriptor;
  audit.half = TakePluginHalf(*descriptor);
  audit.words = TakeControlWords();
}

void AuditCallEnd(const char* callback) {
  if (audit.descriptor == NULL || audit.auditing) return;
  audit.auditing = true;
  std::string changed = ChangedWords(audit.half, TakePluginHalf(*audit.descriptor));
  if (!changed.empty() && !audit.descriptor_told) {
    audit.descriptor_told = true;
    audit.findings.push_back("the descriptor changed after " + std::string(callback) + ": " +
                             changed + " not as the entry gave them");
  }
  ControlWords now = TakeControlWords();
  if ((now.x87 != audit.words.x87 || now.sse != audit.words.sse) && !audit.words_told) {
    audit.words_told = true;
    char text[200];
    snprintf(text, sizeof text,
             "%s left the floating-point control words changed (x87 0x%04X, was 0x%04X; SSE "
             "0x%08lX, was 0x%08lX)",
             callback, now.x87, audit.words.x87, static_cast<unsigned long>(now.sse),
             static_cast<unsigned long>(audit.words.sse));
    audit.findings.push_back(text);
  }
  SetControlWords(audit.words);  // the reader's own arithmetic goes on as it was
  std::string window;
  EnumThreadWindows(GetCurrentThreadId(), FirstVisible, reinterpret_cast<LPARAM>(&window));
  if (!window.empty() && !audit.window_told) {
    audit.window_told = true;
    audit.findings.push_back(std::string(callback) + " left a window of its own open: " + window);
  }
  audit.auditing = false;
}

// A dialog box being activated while no dialog of the reader's is expected: closed again, so the
// callback can go on, and named.
LRESULT CALLBACK OwnDialogHook(int code, WPARAM w, LPARAM l) {
  const char* running = RunningCallback();
  if (code == HCBT_ACTIVATE && audit.dialogs_expected == 0 && running != NULL) {
    HWND window = reinterpret_cast<HWND>(w);
    char class_name[64] = "", caption[128] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    if (strcmp(class_name, "#32770") == 0) {
      GetWindowTextA(window, caption, sizeof caption);
      if (!audit.own_dialog_told) {
        audit.own_dialog_told = true;
        audit.findings.push_back(std::string(running) +
                                 " showed a dialog box of its own (a message box?): #32770 \"" +
                                 caption + "\"");
      }
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
  }
  return CallNextHookEx(NULL, code, w, l);
}

void WatchForOwnDialogs() { SetWindowsHookExA(WH_CBT, OwnDialogHook, NULL, GetCurrentThreadId()); }

DialogExpected::DialogExpected() { ++audit.dialogs_expected; }

DialogExpected::~DialogExpected() { --audit.dialogs_expected; }

const std::vector<std::string>& CallAuditFindings() { return audit.findings; }
