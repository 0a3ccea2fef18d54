// The workbench's command line: each verb declares its arguments once, and one parser checks them.
#ifndef KIT_WORKBENCH_ARGUMENTS_H
#define KIT_WORKBENCH_ARGUMENTS_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct Arguments;

// One verb: its name, how it is called, what it does, and the function that does it.
struct Verb {
  const char* name;
  const char* usage;    // the line after "usage: workbench "
  const char* summary;  // one line for the list of verbs
  const char* help;     // what `workbench VERB --help` prints below the usage line
  int min_positional;
  int max_positional;
  // Options, separated by spaces; a trailing '=' marks an option that takes a value:
  // "--tab-width= --out= --json".
  const char* options;
  int (*run)(const Arguments& arguments);
  bool hidden;  // used by the workbench itself, not listed
};

struct Arguments {
  const Verb* verb = nullptr;
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // flags are present with an empty value

  bool Has(const char* option) const { return values.count(option) != 0; }
  std::string Value(const char* option, const char* fallback = "") const;
  // The command line again, from the verb's name on: what a worker is given.
  std::vector<std::string> Words() const;
};

// Reads argv[first..argc) for `verb`. False, with `error` saying what is wrong, on an unknown
// option, a missing or empty value or a wrong number of positional arguments.
bool ParseArguments(const Verb& verb, int argc, char** argv, int first, Arguments* arguments,
                    std::string* error);

// A decimal number of 0 to 4294967295 and nothing else.
bool ParseUnsigned(const std::string& text, uint32_t* value);

// Makes every path of the command line absolute (the plug-in, a document, a directory, --out,
// --lang-dir, --sample, --samples), so that a plug-in that changes the current directory
// changes none of them. False, with `error` saying why, when one names a device or is too long.
bool MakePathsAbsolute(Arguments* arguments, std::string* error);

// Checks that --out names none of the first `inputs` positional arguments (the plug-in, the
// document): writing it would destroy what the run reads. False, with the message printed.
bool OutIsNoInput(const Arguments& arguments, size_t inputs);

// Writes `size` bytes to standard output exactly as they are, whatever mode the plug-in set on
// the C runtime's streams that it shares with the workbench.
void WriteOutputBytes(const char* bytes, size_t size);

// Prints "workbench VERB: message" on standard error and gives the exit code for bad input, 2.
int ReportBadInput(const Arguments& arguments, const std::string& message);

// Reads an unsigned option, or gives `fallback` when it is absent. False, with the message
// already printed, when it is present but not a number.
bool UnsignedOption(const Arguments& arguments, const char* option, uint32_t fallback,
                    uint32_t* value);

#endif
