// The header test of a language file: its identity line and its language-name line. Pure code:
// no Windows headers, so it also builds natively for sanitizers and fuzzing.
#ifndef KIT_CONTRACT_LANGUAGE_HEADER_H
#define KIT_CONTRACT_LANGUAGE_HEADER_H

#include <stdint.h>

// How much of a file's beginning the header test reads.
const uint32_t kLanguageHeaderBytes = 1024;

// True when the first `n` bytes of `head` (at most kLanguageHeaderBytes of them are examined)
// hold two lines ended by CR LF, the first equal to `identity_line` (the line that every language
// file of the plug-in carries) and the second equal to `language_name` without regard to case.
// Each line ends at its CR or at an earlier NUL.
bool LanguageHeaderMatches(const char* head, uint32_t n, const char* identity_line,
                           const char* language_name);

#endif
