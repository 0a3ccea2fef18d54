// Reading the English records of a language file and comparing them with the plug-in's texts, and
// telling the entries that translate their text from those that wait for their translator.
#include "kit/workbench/language_sources.h"

#include <string.h>

#include <algorithm>

#include "kit/workbench/console_text.h"

const char kEnglishRecord[] = "; English: ";
const char kTranslateMark[] = "; TRANSLATE:";
const char kSameAsEnglish[] = "; Same as English";

std::string EscapedText(const std::string& text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      escaped += "\\r\\n";
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      // A line may end only at CR LF, and an entry can hold no other line break: a CR or an LF
      // alone becomes the one break it can hold.
      escaped += "\\r\\n";
    } else {
      escaped += text[i];
    }
  }
  return escaped;
}

std::string EnglishRecord(const std::string& english) { return kEnglishRecord + english; }

namespace {

// The file's lines as editors count them: at CR LF, at LF alone and at CR alone.
std::vector<std::string> EditorLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  lines.push_back(line);
  return lines;
}

// The comment lines directly above line `entry_line` (1-based), nearest first.
std::vector<std::string> CommentsAbove(const std::vector<std::string>& lines, int entry_line) {
  std::vector<std::string> comments;
  for (int i = entry_line - 2; i >= 0 && !lines[i].empty() && lines[i][0] == ';'; --i) {
    comments.push_back(lines[i]);
  }
  return comments;
}

bool BeginsWith(const std::string& line, const char* prefix) {
  return line.compare(0, strlen(prefix), prefix) == 0;
}

// The record among the comment lines directly above line `entry_line` (1-based); false when
// there is none.
bool RecordAbove(const std::vector<std::string>& lines, int entry_line, std::string* english) {
  for (const std::string& comment : CommentsAbove(lines, entry_line)) {
    if (BeginsWith(comment, kEnglishRecord)) {
      *english = comment.substr(strlen(kEnglishRecord));
      return true;
    }
  }
  return false;
}

bool MarkedAbove(const std::vector<std::string>& lines, int entry_line, const char* mark) {
  for (const std::string& comment : CommentsAbove(lines, entry_line)) {
    if (BeginsWith(comment, mark)) return true;
  }
  return false;
}

// Whether a translator has anything to do with `text`: a letter of ASCII, or any byte beyond it,
// which is a letter in many code pages.
bool HasLetter(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80) return true;
  }
  return false;
}

}  // namespace

std::vector<Finding> CheckSourceRecords(const std::string& bytes, const LanguageFileReport& report,
                                        const std::map<int32_t, std::string>& english,
                                        bool unverified) {
  std::vector<Finding> findings;
  const std::vector<std::string> lines = EditorLines(bytes);
  for (const UsedEntry& entry : report.entries) {
    if (entry.line < 1 || entry.line > static_cast<int>(lines.size())) continue;
    auto current = english.find(entry.text_id);
    if (current == english.end()) continue;
    std::string recorded;
    const std::string id = std::to_string(entry.text_id);
    if (!RecordAbove(lines, entry.line, &recorded)) {
      if (unverified) {
        findings.push_back({entry.line, kWarning,
                            "the entry for " + id + " records no English text (a line " +
                                Shown(EnglishRecord("...")) +
                                " above it): whether it is up to date cannot be told"});
      }
    } else if (recorded != current->second) {
      findings.push_back({entry.line, kWarning,
                          "stale: the entry for " + id + " translates " + Shown(recorded) +
                              ", but the plug-in's English text is now " + Shown(current->second) +
                              ": translate it again"});
    }
  }
  return findings;
}

std::vector<Finding> CheckTranslated(const std::string& bytes, const LanguageFileReport& report,
                                     const std::map<int32_t, std::string>& english,
                                     const std::vector<std::string>& names, int entries,
                                     TranslationCount* count) {
  std::vector<Finding> findings;
  const std::vector<std::string> lines = EditorLines(bytes);
  count->entries = entries;
  count->translated = 0;
  for (const UsedEntry& entry : report.entries) {
    if (entry.line < 1 || entry.line > static_cast<int>(lines.size())) continue;
    const std::string id = std::to_string(entry.text_id);
    if (MarkedAbove(lines, entry.line, kTranslateMark)) {
      findings.push_back({entry.line, kUntranslated,
                          "the entry for " + id + " is marked " + Shown(kTranslateMark) +
                              ": remove the mark once it is translated"});
      continue;
    }
    auto current = english.find(entry.text_id);
    const std::string text = EscapedText(entry.text);
    const bool meant = !HasLetter(text) ||
                       std::find(names.begin(), names.end(), text) != names.end() ||
                       MarkedAbove(lines, entry.line, kSameAsEnglish);
    if (current != english.end() && current->second == text && !meant) {
      findings.push_back({entry.line, kUntranslated,
                          "the entry for " + id + " is the plug-in's English text " + Shown(text) +
                              " (where it is the same in this language, a line " +
                              Shown(kSameAsEnglish) + " above the entry says so)"});
      continue;
    }
    ++count->translated;
  }
  return findings;
}
