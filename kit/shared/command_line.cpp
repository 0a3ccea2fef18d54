// Quoting by the rules of CommandLineToArgvW: 2n backslashes before a quote are n backslashes,
// 2n+1 are n and a literal quote; backslashes elsewhere are themselves.
#include "kit/shared/command_line.h"

namespace {

template <typename Text>
Text Quote(const Text& argument) {
  Text quoted(1, '"');
  size_t backslashes = 0;
  for (auto c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

}  // namespace

std::string QuoteArgument(const std::string& argument) { return Quote(argument); }

std::wstring QuoteArgument(const std::wstring& argument) { return Quote(argument); }
