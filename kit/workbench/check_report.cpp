// Printing the report of check.
#include "kit/workbench/check_report.h"

#include <stdio.h>

#include "kit/workbench/console_text.h"

void PrintText(const Outcome& o) {
  std::string status = o.status;
  if (status != "pass") {
    for (char& ch : status) ch = static_cast<char>(ch - 'a' + 'A');
  }
  printf("%-6s %-16s %5.1f s  %s\n", status.c_str(), o.name, o.seconds, o.what);
  for (const std::string& detail : o.details) printf("         %s\n", detail.c_str());
}

void PrintJson(const std::string& plugin, uint32_t seed, const std::vector<std::string>& samples,
               const std::vector<Outcome>& outcomes, int passed) {
  printf("{\"plugin\": %s, \"seed\": %lu, \"samples\": [", Json(plugin).c_str(),
         static_cast<unsigned long>(seed));
  for (size_t i = 0; i < samples.size(); ++i) {
    printf("%s%s", i ? ", " : "", Json(samples[i]).c_str());
  }
  printf("], \"checks\": [");
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    printf("%s\n  {\"name\": %s, \"status\": %s, \"seconds\": %.2f, \"details\": [", i ? "," : "",
           Json(o.name).c_str(), Json(o.status).c_str(), o.seconds);
    for (size_t j = 0; j < o.details.size(); ++j) {
      printf("%s%s", j ? ", " : "", Json(o.details[j]).c_str());
    }
    printf("]}");
  }
  printf("\n], \"passed\": %d, \"failed\": %d}\n", passed,
         static_cast<int>(outcomes.size()) - passed);
}
