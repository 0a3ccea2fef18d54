// What one check came to, and the report of all of them, as text or as JSON.
#ifndef KIT_WORKBENCH_CHECK_REPORT_H
#define KIT_WORKBENCH_CHECK_REPORT_H

#include <stdint.h>

#include <string>
#include <vector>

struct Outcome {
  const char* name;
  const char* what;
  std::string status;  // pass, fail, crash, hang, error
  double seconds;
  std::vector<std::string> details;
  int exit_code;  // what the workbench gives for this outcome
};

// One check's line and its details.
void PrintText(const Outcome& outcome);

// The whole report as one JSON document.
void PrintJson(const std::string& plugin, uint32_t seed, const std::vector<std::string>& samples,
               const std::vector<Outcome>& outcomes, int passed);

#endif
