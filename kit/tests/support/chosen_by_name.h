// What a test plug-in does, chosen by name in an environment variable when it is loaded (the
// hostile plug-in's misdeed, the demanding plug-in's shape), so that one DLL serves many tests.
#ifndef KIT_TESTS_SUPPORT_CHOSEN_BY_NAME_H
#define KIT_TESTS_SUPPORT_CHOSEN_BY_NAME_H

#include <stddef.h>
#include <string.h>
#include <windows.h>

template <typename Value>
struct NamedValue {
  const char* name;
  Value value;
};

// The value that `table` names with the text of the environment variable `variable`, or
// `otherwise` when it names none (or the variable is not set).
template <typename Value, size_t N>
Value ChosenByName(const char* variable, const NamedValue<Value> (&table)[N], Value otherwise) {
  char name[64] = "";
  GetEnvironmentVariableA(variable, name, sizeof name);
  for (const NamedValue<Value>& named : table) {
    if (strcmp(named.name, name) == 0) return named.value;
  }
  return otherwise;
}

#endif
