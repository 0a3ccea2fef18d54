// The text checks: thousands of get_text requests of every kind, each answer compared with what
// the language file and the string table say, into buffers that end right before an untouchable
// page; and the language directory missing altogether.
#include <string.h>

#include <algorithm>

#include "kit/contract/text_lookup.h"
#include "kit/reader/plugin_memory.h"
#include "kit/shared/files.h"
#include "kit/shared/guarded_region.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/check_list.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"
#include "kit/workbench/text_ids.h"

namespace {

const int kTextRequests = 5000;

// The whole text that get_text stands for: the file's entry when the switch is on and it has one
// that is not empty, else the string table's text; and the length it has as it is written (an
// escape of the file counts its four characters).
struct WholeText {
  std::string text;
  size_t written = 0;
};

WholeText TextOf(CheckContext* c, const std::string& language_text, bool use_file,
                 int32_t text_id) {
  WholeText whole;
  if (text_id == 0) return whole;
  std::vector<char> text(language_text.size() + 4096);
  if (use_file && !language_text.empty() &&
      LookupText(language_text.c_str(), text_id, text.data(), static_cast<int32_t>(text.size())) >
          0) {
    whole.text = text.data();
    const std::string key = "\r\n" + std::to_string(text_id) + "=";
    const size_t value = language_text.find(key) + key.size();
    const size_t end = language_text.find("\r\n", value);
    whole.written = (end == std::string::npos ? language_text.size() : end) - value;
    return whole;
  }
  LoadStringA(c->reader->module(), static_cast<UINT>(text_id), text.data(),
              static_cast<int>(text.size()));
  whole.text = text.data();
  whole.written = whole.text.size();
  return whole;
}

// Whether `stored` keeps the contract's rule for cutting `whole` to `max` (contract/descriptor.h):
// a beginning of it, at most max - 1 characters, and all of it when it fits as written. Gives
// what was expected instead, or "".
std::string CutProblem(const WholeText& whole, const std::string& stored, int32_t max) {
  const size_t room = static_cast<size_t>(max) - 1;
  if (whole.written <= room) return stored == whole.text ? "" : Shown(whole.text);
  if (stored.size() <= room && whole.text.compare(0, stored.size(), stored) == 0) return "";
  return "a beginning of " + Shown(whole.text) + " of at most " + std::to_string(room) +
         " characters";
}

// One request into a buffer that ends at a guard page; gives the stored text.
void Request(CheckContext* c, const std::string& language_text, int32_t use_file, int32_t number,
             int32_t max) {
  char* out = reinterpret_cast<char*>(AllocateGuardedRegion(static_cast<size_t>(max)));
  memset(out, 'x', static_cast<size_t>(max));
  int32_t stored = 0;
  {
    InCallback in("get_text");
    stored = c->descriptor().get_text(use_file, 0, number, out, max);
  }
  std::string label = "get_text(" + std::to_string(use_file) + ", " + std::to_string(number) +
                      ", max " + std::to_string(max) + ")";
  const char* nul = static_cast<const char*>(memchr(out, '\0', static_cast<size_t>(max)));
  if (nul == NULL) {
    c->Note(label + ": the buffer holds no NUL");
  } else if (stored != nul - out) {
    c->Note(label + ": gives " + std::to_string(stored) + " but stored " +
            std::to_string(nul - out) + " characters");
  } else {
    WholeText whole =
        TextOf(c, language_text, use_file != 0, TextIdOfNumber(c->descriptor(), number));
    std::string expected = CutProblem(whole, out, max);
    if (!expected.empty()) c->Note(label + ": gives " + Shown(out) + ", expected " + expected);
  }
  ReleaseGuardedRegion(reinterpret_cast<uint8_t*>(out));
}

int32_t RandomNumber(CheckContext* c) {
  // The numbers served, their neighbours, and the identifier of the title, which is no number.
  std::vector<int32_t> numbers = ServedTextNumbers(c->descriptor());
  const int32_t past_them = *std::max_element(numbers.begin(), numbers.end()) + 1;
  for (int32_t other : {kTextTitle - 1, kTextFileType + 1, kMenuId - 1, past_them, -1,
                        kTextIdOffset + kTextTitle, 0x7FFFFFFF}) {
    numbers.push_back(other);
  }
  if (c->Random(4) == 0) return static_cast<int32_t>((*c->random)());
  return numbers[c->Random(static_cast<uint32_t>(numbers.size()))];
}

}  // namespace

void CheckTexts(CheckContext* c) {
  if (c->descriptor().get_text == NULL) {
    c->Fail("the plug-in has no get_text callback (its slot is null)");
    return;
  }
  c->reader->language_dir = c->language_dir;
  c->reader->language_name = kCheckLanguage;
  c->reader->FillReaderHalf();
  std::string language_text, error;
  if (c->language_dir.empty()) {
    c->passed_over.push_back(
        "texts from the check's language file: the plug-in has no identity line");
  } else {
    ReadWholeFile(PathInDirectory(c->language_dir, "workbench.lng"), kLargestLanguageFile,
                  &language_text, &error);
  }
  for (int i = 0; i < 20; ++i)
    Request(c, language_text, i % 2, kTextTitle + i % 3, kTextBufferSize);
  GrowthWatch watch;
  for (int i = 0; i < kTextRequests; ++i) {
    int32_t max = c->Random(8) == 0 ? 1 + static_cast<int32_t>(c->Random(4))
                                    : 1 + static_cast<int32_t>(c->Random(1100));
    Request(c, language_text, static_cast<int32_t>(c->Random(2)), RandomNumber(c), max);
  }
  if (LiveGuardedBlocks() != 0) {
    c->Fail(std::to_string(LiveGuardedBlocks()) +
            " blocks that get_text allocated were not released");
  }
  std::string growth = watch.Growth("5000 text requests");
  if (!growth.empty()) c->Fail(growth);
}

// A reader that has no language directory (null), or names one that does not exist: the texts
// come from the string table and the dialogs still open and close.
void CheckMissingLanguage(CheckContext* c) {
  PluginDescriptor& d = c->descriptor();
  if (d.get_text == NULL) {
    c->Fail("the plug-in has no get_text callback (its slot is null)");
    return;
  }
  for (int round = 0; round < 3; ++round) {
    c->reader->use_language_file = 1;
    if (round == 0) {
      d.language_dir = NULL;
      d.language_name = NULL;
    } else {
      c->reader->language_dir = round == 1 ? "Z:\\no\\such\\directory" : std::string(400, 'd');
      c->reader->FillReaderHalf();
    }
    for (int32_t number : ServedTextNumbers(d)) Request(c, "", 1, number, kTextBufferSize);
    for (DialogKind dialog : PluginDialogs(d)) {
      DialogRun run = RunPluginDialog(c->reader, dialog, DialogPress::kEscapeCommand);
      if (!run.opened || run.timed_out) {
        c->Note("the " + DialogName(dialog) + " did not open and close (round " +
                std::to_string(round) + ")");
      }
    }
  }
}
