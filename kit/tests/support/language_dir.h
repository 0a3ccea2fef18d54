// A temporary language directory for one test: made in the system's temporary folder under a
// unique name and removed, with everything in it, when it goes out of scope.
#ifndef KIT_TESTS_SUPPORT_LANGUAGE_DIR_H
#define KIT_TESTS_SUPPORT_LANGUAGE_DIR_H

#include <stdint.h>

#include <string>

// The two header lines of a language file for `language_name`, each ended by CR LF: the profile's
// identity line and the name.
std::string LanguageHeader(const std::string& language_name);

class TempLanguageDir {
 public:
  TempLanguageDir();
  ~TempLanguageDir();
  TempLanguageDir(const TempLanguageDir&) = delete;
  TempLanguageDir& operator=(const TempLanguageDir&) = delete;

  const std::string& path() const { return path_; }
  // Paths below are relative to path(); they may be longer than MAX_PATH allows for the ANSI
  // calls, since the files are made through the wide calls with the "\\?\" prefix.
  bool WriteFile(const std::string& name, const std::string& bytes) const;
  bool MakeDirectory(const std::string& name) const;
  // A file of `size` bytes that begins with `head` and is a hole behind it (no disk space used).
  bool WriteSparseFile(const std::string& name, const std::string& head, uint64_t size) const;

 private:
  std::string path_;
};

#endif
