// Reading the English records of a language file and comparing them with the plug-in's texts.
#include "kit/workbench/language_sources.h"

#include "kit/workbench/console_text.h"

const char kEnglishRecord[] = "; English: ";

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

// The record among the comment lines directly above line `entry_line` (1-based); false when
// there is none.
bool RecordAbove(const std::vector<std::string>& lines, int entry_line, std::string* english) {
  const std::string prefix = kEnglishRecord;
  for (int i = entry_line - 2; i >= 0 && !lines[i].empty() && lines[i][0] == ';'; --i) {
    if (lines[i].compare(0, prefix.size(), prefix) == 0) {
      *english = lines[i].substr(prefix.size());
      return true;
    }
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
