// The reader's order: the texts for the menu, the probe, a conversion, a dialog, and the same
// conversion again, as a reader opens a document, looks at the options and reopens it. The second
// conversion must give what the first gave, and the descriptor stays as the entry gave it (the
// audit after each callback sees to that).
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/check_list.h"
#include "kit/workbench/converter_answer.h"
#include "kit/workbench/crash_guard.h"
#include "kit/workbench/dialog_runs.h"

namespace {

// The text of one conversion, or why there is none.
std::string ConvertedText(CheckContext* c, const Input& input, bool* converted) {
  ConverterAnswer answer;
  {
    InCallback in("convert");
    answer = CallConverter(c->descriptor(), input.bytes, 4);
  }
  *converted = HasUsableText(answer);
  std::string text = *converted ? std::string(answer.text, static_cast<size_t>(answer.length))
                                : "result " + std::to_string(answer.result);
  ReleaseAnswer(answer);
  return text;
}

}  // namespace

void CheckReaderOrder(CheckContext* c) {
  PluginDescriptor& d = c->descriptor();
  if (!c->HasSamples("a document opened in the reader's order")) return;
  if (d.probe == NULL || d.convert == NULL) {
    c->Fail("the plug-in has no probe or no convert callback (a slot is null)");
    return;
  }
  for (int32_t number : {kTextTitle, kTextDescription, kTextFileType, d.menu_id}) {
    PluginText(d, 0, number);
  }
  for (int32_t i = 0; i < d.command_count && i < kMostListed; ++i) {
    PluginText(d, 0, d.commands[i].command_id);
  }
  const Input& sample = c->samples[0];
  int32_t probed = 0;
  {
    InCallback in("probe");
    probed = CallProbe(d, sample.bytes);
  }
  if (probed != kProbeClaimed) c->Fail("the probe does not take " + sample.label);
  bool first_converted = false, again_converted = false;
  std::string first = ConvertedText(c, sample, &first_converted);
  if (DialogCallback(d, kOptionsDialog) != NULL) {
    RunPluginDialog(c->reader, kOptionsDialog, DialogPress::kCancelButton);
  }
  std::string again = ConvertedText(c, sample, &again_converted);
  if (!first_converted)
    c->Fail("the plug-in does not convert " + sample.label + " (" + first + ")");
  if (first_converted && again != first) {
    c->Fail(sample.label + " converted after the Options dialog gives another text than before");
  }
}
