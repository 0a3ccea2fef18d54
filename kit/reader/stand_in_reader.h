// A stand-in for the reader: loads a plug-in DLL as the reader does, calls its entry, fills the
// reader's half of the descriptor and records what the plug-in asks of the reader's functions.
// Shared by the tests and the tools.
//
// The plug-in's global memory is the kit's (plugin_memory.h, its imports patched at load): fresh
// blocks come filled with a non-zero byte, so a text that the plug-in leaves unterminated shows,
// and a test can make allocations fail on demand to reach the plug-in's out-of-memory paths.
//
// Text codes are the stand-in's own choice: a code is a Windows code page number. HostDetectCode
// answers `detected_code` (1251 unless a test sets another), and HostRecode leaves the bytes as
// they are and answers the length it was given, or `recode_result` when that is set.
#ifndef KIT_READER_STAND_IN_READER_H
#define KIT_READER_STAND_IN_READER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "kit/contract/descriptor.h"
#include "kit/shared/memory_access.h"

struct DetectCall {
  std::string text;
};

struct RecodeCall {
  std::string text;  // the bytes handed to HostRecode
  int32_t code;
  bool in_place;  // source and destination were the same block
};

// What a conversion gave, with the block already released.
struct Conversion {
  int32_t result;
  int32_t length;       // stored through out_length
  bool text_stored;     // out_text was written
  uint32_t block_size;  // GlobalSize of the block, when one was stored
  std::string text;     // the first `length` bytes of the block (as many as the block holds)
};

// One at a time: a second one made while one is live ends the program with a message.
class StandInReader {
 public:
  StandInReader();
  ~StandInReader();
  StandInReader(const StandInReader&) = delete;
  StandInReader& operator=(const StandInReader&) = delete;

  // Loads the plug-in, takes its entry, calls it and fills the reader's half. False, with
  // error() telling why, when the DLL or its entry cannot be had.
  bool Load(const std::string& path);
  // Only the first half of Load: the DLL and its entry, which is not called yet.
  bool LoadModule(const std::string& path);
  // The second half: calls the entry and fills the reader's half. A descriptor that is not
  // kDescriptorSize bytes of readable and writable memory is refused before anything is written.
  bool CallEntry();
  void Unload();
  const std::string& error() const { return error_; }
  // The system's error code when LoadLibrary failed, else 0.
  DWORD load_error_code() const { return load_error_code_; }

  HMODULE module() const { return module_; }
  PluginEntryFunction entry() const { return entry_; }
  PluginDescriptor* descriptor() const { return descriptor_; }

  // Writes the reader's half again, from the members below (for instance after changing them).
  void FillReaderHalf();

  // Runs the convert callback on `data` and releases the block it gives.
  Conversion Convert(const std::string& data, uint32_t tab_width);

  // The reader's half.
  std::string language_dir;
  std::string language_name = "English";
  int32_t use_language_file = 0;
  int32_t text_code = -1;

  // How the reader's functions answer, and what they were asked.
  int32_t detected_code = 1251;
  int32_t recode_result = -1;  // -1: the length that HostRecode was given
  // How many more of the plug-in's GlobalAlloc calls succeed before every further one fails; -1,
  // the default, lets all of them through. The count goes down with each call that succeeds.
  int allocations_until_failure = -1;
  // False: the calls are still recorded, but not the texts they were given (a benchmark or a soak
  // test would otherwise pay for a copy of every text).
  bool record_texts = true;
  // False: the plug-in's fresh blocks are handed over as GlobalAlloc gives them, untouched (a
  // benchmark would otherwise time the fill's first touch of every page instead of the plug-in's).
  bool fill_fresh_blocks = true;
  std::vector<DetectCall> detect_calls;
  std::vector<RecodeCall> recode_calls;
  // Calls of the reader's functions with a length or an address they cannot take, each said as a
  // finding against the plug-in; such a call does nothing and answers -1.
  std::vector<std::string> misused_calls;

 private:
  static int32_t WINAPI HostDetectCode(const char* text, int32_t length);
  static int32_t WINAPI HostRecode(const char* source, int32_t length, char* destination,
                                   int32_t code);
  static StandInReader* current_;
  std::string RecordedText(const char* text, int32_t length) const;
  // Whether `length` bytes at `text` (and at `destination`, when given, writable) can be taken;
  // otherwise the call is recorded in misused_calls.
  bool TakesText(const char* function, const char* text, int32_t length, char* destination);

  HMODULE module_ = NULL;
  PluginEntryFunction entry_ = NULL;
  PluginDescriptor* descriptor_ = NULL;
  std::string error_;
  DWORD load_error_code_ = 0;
};

// The full path of a file that lies beside the running program.
std::string PathBesideProgram(const char* file_name);

#endif
