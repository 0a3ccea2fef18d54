// Parsing the command line against a verb's declaration.
#include "kit/workbench/arguments.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <sstream>

#include "kit/shared/files.h"
#include "kit/workbench/run_record.h"
#include "kit/workbench/verbs.h"

std::string Arguments::Value(const char* option, const char* fallback) const {
  auto found = values.find(option);
  return found == values.end() ? fallback : found->second;
}

// Whether `verb` declares `option`, and whether it takes a value.
static bool FindOption(const Verb& verb, const std::string& option, bool* takes_value) {
  std::istringstream declared(verb.options);
  std::string word;
  while (declared >> word) {
    bool with_value = word.back() == '=';
    if (with_value) word.pop_back();
    if (word == option) {
      *takes_value = with_value;
      return true;
    }
  }
  return false;
}

bool ParseArguments(const Verb& verb, int argc, char** argv, int first, Arguments* arguments,
                    std::string* error) {
  arguments->verb = &verb;
  for (int i = first; i < argc; ++i) {
    std::string word = argv[i];
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
      arguments->positional.push_back(word);
      continue;
    }
    bool takes_value = false;
    if (!FindOption(verb, word, &takes_value)) {
      *error = "unknown option " + word;
      return false;
    }
    if (arguments->values.count(word) != 0) {
      *error = word + " is given twice";
      return false;
    }
    if (takes_value && i + 1 >= argc) {
      *error = word + " needs a value";
      return false;
    }
    // An empty value means nothing the option can use: an empty identity matches no file.
    if (takes_value && argv[i + 1][0] == '\0') {
      *error = word + " needs a value, not an empty text";
      return false;
    }
    arguments->values[word] = takes_value ? argv[++i] : "";
  }
  int count = static_cast<int>(arguments->positional.size());
  if (count < verb.min_positional || count > verb.max_positional) {
    *error = count < verb.min_positional ? "missing arguments" : "too many arguments";
    return false;
  }
  return true;
}

bool ParseUnsigned(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  if (number > 0xFFFFFFFFu) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

std::vector<std::string> Arguments::Words() const {
  std::vector<std::string> words = {verb->name};
  words.insert(words.end(), positional.begin(), positional.end());
  for (const auto& option : values) {
    bool takes_value = false;
    FindOption(*verb, option.first, &takes_value);
    words.push_back(option.first);
    if (takes_value) words.push_back(option.second);
  }
  return words;
}

// The positional arguments that name files: the plug-in, and the document or language file of
// the verbs that take one.
static size_t PathPositionals(const Verb& verb) {
  const char* const with_file[] = {"probe", "convert", "lng-check"};
  for (const char* name : with_file) {
    if (strcmp(verb.name, name) == 0) return 2;
  }
  return 1;
}

bool MakePathsAbsolute(Arguments* arguments, std::string* error) {
  std::vector<std::string*> paths;
  size_t count = PathPositionals(*arguments->verb);
  for (size_t i = 0; i < count && i < arguments->positional.size(); ++i) {
    paths.push_back(&arguments->positional[i]);
  }
  for (const char* option : {"--out", "--lang-dir", "--sample", "--samples"}) {
    auto found = arguments->values.find(option);
    if (found != arguments->values.end()) paths.push_back(&found->second);
  }
  for (std::string* path : paths) {
    std::string problem = DeviceNameProblem(*path);
    if (!problem.empty()) {
      *error = *path + ": " + problem;
      return false;
    }
    *path = AbsolutePath(*path);
  }
  return true;
}

bool OutIsNoInput(const Arguments& arguments, size_t inputs) {
  if (!arguments.Has("--out")) return true;
  const std::string out = arguments.Value("--out");
  for (size_t i = 0; i < inputs && i < arguments.positional.size(); ++i) {
    if (SameFile(out, arguments.positional[i])) {
      ReportBadInput(arguments, "--out " + out + " names " +
                                    (i == 0 ? "the plug-in" : "the document") +
                                    "; nothing is written");
      return false;
    }
  }
  return true;
}

void WriteOutputBytes(const char* bytes, size_t size) {
  fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  fwrite(bytes, 1, size, stdout);
  fflush(stdout);
}

int ReportBadInput(const Arguments& arguments, const std::string& message) {
  fprintf(stderr, "workbench %s: %s\n", arguments.verb->name, message.c_str());
  AddReportLine(message);
  return kExitBadInput;
}

bool UnsignedOption(const Arguments& arguments, const char* option, uint32_t fallback,
                    uint32_t* value) {
  *value = fallback;
  if (!arguments.Has(option)) return true;
  if (ParseUnsigned(arguments.Value(option), value)) return true;
  ReportBadInput(arguments, std::string(option) + " needs a number from 0 to 4294967295, not \"" +
                                arguments.Value(option) + "\"");
  return false;
}
