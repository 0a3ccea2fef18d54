// The checks of a language file: its bytes, its header, then its entries.
#include "kit/workbench/language_check.h"

#include <stdio.h>
#include <string.h>

#include <map>

#include "kit/contract/language_header.h"
#include "kit/contract/text_compare.h"
#include "kit/contract/text_lookup.h"
#include "kit/shared/plugin_calls.h"
#include "kit/workbench/console_text.h"
#include "kit/workbench/text_ids.h"

namespace {

// Only CR LF ends a line for the plug-in; an editor also ends one at an LF or a CR alone, so a
// line that ends so is one the plug-in reads otherwise than its translator sees it.
enum LineEnd { kCrLf, kLfAlone, kCrAlone, kEndOfFile };

struct Line {
  size_t begin;  // offset of its first byte
  size_t end;    // offset of its CR LF, its LF, its CR or the end of the file
  LineEnd line_end;
  std::string Text(const std::string& bytes) const { return bytes.substr(begin, end - begin); }
};

// The lines as editors show them: at CR LF, at LF alone and at CR alone.
std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t begin = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back({begin, i, kCrLf});
      begin = i + 2;
      ++i;
    } else if (bytes[i] == '\n' || bytes[i] == '\r') {
      lines.push_back({begin, i, bytes[i] == '\n' ? kLfAlone : kCrAlone});
      begin = i + 1;
    }
  }
  if (begin < bytes.size() || lines.empty()) lines.push_back({begin, bytes.size(), kEndOfFile});
  return lines;
}

bool IsTranslatable(int32_t id) {
  for (int32_t translatable : TranslatableTextIds()) {
    if (translatable == id) return true;
  }
  return false;
}

int LineOfOffset(const std::vector<Line>& lines, size_t offset) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (offset <= lines[i].end) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(lines.size());
}

// The identifier when `text` begins with decimal digits and "=", else -1; `spaced` is set when it
// would be one but for blanks before the digits or before "=".
int32_t EntryIdentifier(const std::string& text, bool* spaced, bool* leading_zero) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 9) ++i;
  if (i == digits) return -1;
  int32_t id = atoi(text.substr(digits, i - digits).c_str());
  size_t after_digits = i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size() || text[i] != '=') return -1;
  *spaced = digits > 0 || i > after_digits;
  *leading_zero = text[digits] == '0';
  return id;
}

std::string Printable(char c) {
  char text[16];
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32 && u < 127) {
    snprintf(text, sizeof(text), "'%c'", c);
  } else {
    snprintf(text, sizeof(text), "byte 0x%02X", u);
  }
  return text;
}

// How `found` differs from the identity line, in a few words.
std::string DescribeDifference(const std::string& found, const std::string& expected) {
  size_t i = 0;
  while (i < found.size() && i < expected.size() && found[i] == expected[i]) ++i;
  std::string where = "column " + std::to_string(i + 1) + ": ";
  if (i == expected.size()) {
    return where + Shown(found.substr(i)) + " follows the identity line (" +
           std::to_string(found.size() - i) + " extra characters)";
  }
  if (i == found.size())
    return where + "the line ends early; " + Shown(expected.substr(i)) + " is missing";
  if (TextsEqualIgnoringCase(found.c_str(), expected.c_str())) {
    return where + "letter case differs (" + Printable(found[i]) + " for " +
           Printable(expected[i]) + "); letter case counts";
  }
  return where + Printable(found[i]) + " where the identity line has " + Printable(expected[i]);
}

class Checker {
 public:
  Checker(const std::string& bytes, const std::string& identity, const std::string& language)
      : bytes_(bytes), identity_(identity), language_(language), lines_(SplitLines(bytes)) {}

  LanguageFileReport Run() {
    if (CheckBytes()) {
      CheckHeader();
      CheckEntries();
      CheckMissing();
    }
    return report_;
  }

 private:
  void Add(int line, Severity severity, const std::string& message) {
    report_.findings.push_back({line, severity, message});
  }

  bool CheckBytes();
  void CheckLineEnds();
  void CheckHeader();
  bool FindHeaderLineEnd(size_t from, size_t* cr, int line, const char* what);
  void CheckEntries();
  void CheckEntry(size_t index, const Line& line);
  void CheckMissing();

  const std::string& bytes_;
  const std::string identity_;
  const std::string language_;
  const std::vector<Line> lines_;
  size_t nul_ = std::string::npos;
  bool identity_ok_ = false;
  std::map<int32_t, int> first_line_of_;
  std::map<int32_t, int> hidden_line_of_;  // entries behind a NUL byte
  LanguageFileReport report_;
};

// False when the file is not 8-bit text with CR LF line ends at all: nothing more can be said.
bool Checker::CheckBytes() {
  if (bytes_.empty()) {
    Add(1, kPassedOver, "the file is empty");
    return false;
  }
  if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    Add(1, kPassedOver,
        "the file begins with a UTF-8 byte-order mark (EF BB BF), so the identity line cannot "
        "match; save it as ANSI text without a BOM");
  } else if (bytes_.compare(0, 2, "\xFF\xFE") == 0 || bytes_.compare(0, 2, "\xFE\xFF") == 0) {
    Add(1, kPassedOver,
        "the file is UTF-16 text (it begins with a UTF-16 byte-order mark): it must be 8-bit ANSI "
        "text");
    return false;
  }
  // Latin letters in UTF-16 without a mark: every other byte is NUL.
  if (bytes_.size() >= 4 && (bytes_[0] == '\0' || bytes_[1] == '\0') &&
      (bytes_[2] == '\0' || bytes_[3] == '\0')) {
    Add(1, kPassedOver,
        "the file is UTF-16 text (every other byte is NUL): it must be 8-bit ANSI text");
    return false;
  }
  if (bytes_.find('\n') == std::string::npos && bytes_.find('\r') != std::string::npos) {
    Add(1, kPassedOver, "the lines end with CR alone; the plug-in needs CR LF line ends");
    return false;
  }
  nul_ = bytes_.find('\0');
  if (nul_ != std::string::npos) {
    int hidden = 0;
    // The NUL's own line counts from the byte after it.
    for (size_t i = static_cast<size_t>(LineOfOffset(lines_, nul_)) - 1; i < lines_.size(); ++i) {
      bool spaced = false, zero = false;
      std::string text = lines_[i].Text(bytes_);
      if (lines_[i].begin <= nul_) text = bytes_.substr(nul_ + 1, lines_[i].end - nul_ - 1);
      int32_t id = EntryIdentifier(text, &spaced, &zero);
      if (id < 0) continue;
      ++hidden;
      if (hidden_line_of_.count(id) == 0) hidden_line_of_[id] = static_cast<int>(i) + 1;
    }
    Add(LineOfOffset(lines_, nul_), kWarning,
        "a NUL byte (at byte " + std::to_string(nul_) + ") ends the text for the plug-in: " +
            (hidden == 0 ? std::string("no entry follows it")
                         : std::to_string(hidden) + " entr" + (hidden == 1 ? "y" : "ies") +
                               " after it will never be found"));
  }
  CheckLineEnds();
  return true;
}

// Every line end that the plug-in reads otherwise than an editor shows it, wherever it is: in the
// header the file is passed over; anywhere else the next line is no entry, and the text before
// runs on into it.
void Checker::CheckLineEnds() {
  int lf_alone = 0;
  int odd = 0;
  for (const Line& line : lines_) {
    lf_alone += line.line_end == kLfAlone ? 1 : 0;
    odd += line.line_end == kLfAlone || line.line_end == kCrAlone ? 1 : 0;
  }
  if (odd == 0) return;
  if (lf_alone + 1 >= static_cast<int>(lines_.size())) {
    Add(1, kPassedOver, "the lines end with LF alone; the plug-in needs CR LF line ends");
    return;
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    const LineEnd end = lines_[i].line_end;
    if (end != kLfAlone && end != kCrAlone) continue;
    const std::string what = end == kLfAlone ? "LF alone (no CR)" : "CR alone (no LF)";
    Add(static_cast<int>(i) + 1, i < 2 ? kPassedOver : kWarning,
        i < 2 ? "this header line ends with " + what + "; it needs CR LF"
              : "this line ends with " + what +
                    ": the next line is not seen as an entry, and this text runs on into it");
  }
}

// The CR of the next CR LF from `from` that lies wholly within the header bytes.
bool Checker::FindHeaderLineEnd(size_t from, size_t* cr, int line, const char* what) {
  size_t n = bytes_.size() < kLanguageHeaderBytes ? bytes_.size() : kLanguageHeaderBytes;
  size_t found = bytes_.find("\r\n", from);
  if (found != std::string::npos && found + 1 < n) {
    *cr = found;
    return true;
  }
  if (static_cast<size_t>(line) <= lines_.size() &&
      (lines_[line - 1].line_end == kLfAlone || lines_[line - 1].line_end == kCrAlone)) {
    return false;  // said already
  }
  if (found != std::string::npos) {
    Add(line, kPassedOver,
        std::string(what) + " does not end within the first 1,024 bytes (its CR LF is at byte " +
            std::to_string(found) + "): the header must lie inside them");
  } else {
    Add(line, kPassedOver, std::string(what) + " is not followed by CR LF");
  }
  return false;
}

void Checker::CheckHeader() {
  if (bytes_.empty()) return;
  size_t p = 0, q = 0;
  if (!FindHeaderLineEnd(0, &p, 1, "the identity line")) return;
  std::string identity = bytes_.substr(0, p).c_str();  // compared up to a NUL, as the plug-in does
  identity_ok_ = TextsEqual(identity.c_str(), identity_.c_str());
  if (!identity_ok_) {
    Add(1, kPassedOver,
        "the identity line is not " + Shown(identity_) + "; " +
            DescribeDifference(identity, identity_));
  }
  if (!FindHeaderLineEnd(p + 2, &q, 2, "the language line")) return;
  report_.language = bytes_.substr(p + 2, q - p - 2).c_str();
  if (report_.language.empty()) {
    Add(2, kPassedOver, "the language line is empty: no reader language matches it");
    return;
  }
  report_.header_ok = identity_ok_;
  // Whether it serves the language is the plug-in's own rule, so texts and lng-check agree.
  uint32_t n = bytes_.size() < kLanguageHeaderBytes ? static_cast<uint32_t>(bytes_.size())
                                                    : kLanguageHeaderBytes;
  report_.serves = identity_ok_ &&
                   (language_.empty() ||
                    LanguageHeaderMatches(bytes_.data(), n, identity_.c_str(), language_.c_str()));
  if (identity_ok_ && !report_.serves) {
    Add(2, kNote, "the file serves " + Shown(report_.language) + ", not " + Shown(language_));
  }
}

void Checker::CheckEntries() {
  std::string seen = bytes_.substr(0, nul_);  // what the plug-in's lookup sees
  for (size_t i = 1; i < lines_.size(); ++i) {
    if (lines_[i].begin >= seen.size() && nul_ != std::string::npos) break;
    CheckEntry(i, lines_[i]);
  }
}

void Checker::CheckEntry(size_t index, const Line& line) {
  int number = static_cast<int>(index) + 1;
  bool spaced = false, leading_zero = false;
  int32_t id = EntryIdentifier(line.Text(bytes_), &spaced, &leading_zero);
  if (id < 0) return;
  // Only a line that begins right after a CR LF is a candidate.
  if (lines_[index - 1].line_end != kCrLf) return;
  if (spaced || leading_zero) {
    Add(number, kWarning,
        "this looks like an entry for " + std::to_string(id) + " but the plug-in never finds it: " +
            (spaced ? "no blank may stand before the digits or before \"=\""
                    : "the identifier has a leading zero"));
    return;
  }
  // Where the workbench could not tell every use, a text of the string table may be asked for.
  const bool may_ask = IsAskedTextId(id) || (!TextUsesComplete() && IsTranslatable(id));
  if (index == 1) {
    if (may_ask) {
      Add(number, kWarning,
          "the language line begins like an entry: the plug-in takes it as the text of " +
              std::to_string(id));
    } else {
      return;
    }
  }
  if (!may_ask) {
    Add(number, kWarning,
        TextUsesComplete() ? "the plug-in never asks for " + std::to_string(id)
                           : "the plug-in has no text " + std::to_string(id) +
                                 " in its string table, and " + "it is not seen to ask for it");
    return;
  }
  if (first_line_of_.count(id) != 0) {
    Add(number, kWarning,
        "a second entry for " + std::to_string(id) + ": the first, on line " +
            std::to_string(first_line_of_[id]) + ", wins and this one is ignored");
    return;
  }
  first_line_of_[id] = number;
  std::string seen = bytes_.substr(0, nul_);
  std::vector<char> whole(seen.size() + 1);
  int32_t full = LookupText(seen.c_str(), id, whole.data(), static_cast<int32_t>(whole.size()));
  char text[kTextBufferSize];
  int32_t stored = LookupText(seen.c_str(), id, text, kTextBufferSize);
  if (full == 0) {
    Add(number, kWarning,
        "the entry for " + std::to_string(id) + " is empty: the built-in text is used");
    return;
  }
  if (stored < full) {
    // The plug-in reads the value as it stands in the file, where a line break is an escape of
    // four characters; count as it does.
    std::string value = line.Text(bytes_);
    value.erase(0, value.find('=') + 1);
    size_t escapes = 0;
    for (size_t at = value.find("\\r\\n"); at != std::string::npos;
         at = value.find("\\r\\n", at + 4)) {
      ++escapes;
    }
    Add(number, kWarning,
        "the text of " + std::to_string(id) + " has " + std::to_string(value.size()) +
            " characters" + (escapes > 0 ? " as the plug-in counts them (each \\r\\n four)" : "") +
            " and is cut to " + std::to_string(stored) + " (the plug-in reads at most " +
            std::to_string(kTextBufferSize) + " of them)");
  }
  report_.entries.push_back({id, number, text});
}

void Checker::CheckMissing() {
  // Only a file of this plug-in is expected to hold its texts.
  if (!identity_ok_) return;
  for (int32_t id : TranslatableTextIds()) {
    if (first_line_of_.count(id) != 0) continue;
    std::string uses;
    for (const TextUse& use : TextUses()) {
      if (use.text_id == id) uses += (uses.empty() ? "" : "; ") + use.what;
    }
    if (uses.empty()) uses = "where the plug-in shows it could not be told";
    std::string hidden;
    if (hidden_line_of_.count(id) != 0) {
      hidden = " (its entry on line " + std::to_string(hidden_line_of_[id]) +
               " lies behind the NUL byte)";
    }
    Add(0, kUntranslated,
        "no entry for " + std::to_string(id) + " (" + uses + "): it stays in English" + hidden);
  }
}

}  // namespace

LanguageFileReport CheckLanguageFile(const std::string& bytes, const std::string& identity,
                                     const std::string& language) {
  return Checker(bytes, identity, language).Run();
}
