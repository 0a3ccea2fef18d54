// Every way of applying the format's rule, for the tests, the fuzz target and the benchmark to hold
// against each other; the plug-in does not use it.
#ifndef CONVERT_TEXT_RULES_H
#define CONVERT_TEXT_RULES_H

#include <vector>

#include "convert/format.h"

// Whether this processor runs `rule`.
inline bool RunsHere(const TextRule& rule) { return rule.runs_here == NULL || rule.runs_here(); }

// The ways of the fast code that this processor runs (`here`), or the ones that it does not.
inline std::vector<TextRule> FastWays(bool here) {
  std::vector<TextRule> ways;
  for (size_t i = 0; i < kFastWayCount; ++i) {
    if (RunsHere(kFastWays[i]) == here) ways.push_back(kFastWays[i]);
  }
  return ways;
}

// The ways that this processor runs: the plain rule first, then the converter's choice, then each
// way that the fast code may choose.
inline std::vector<TextRule> TextRulesHere() {
  std::vector<TextRule> rules = {kPlainRule, kConverterRule};
  for (const TextRule& way : FastWays(true)) rules.push_back(way);
  return rules;
}

#endif
