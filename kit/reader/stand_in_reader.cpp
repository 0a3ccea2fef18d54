// The stand-in reader.
#include "kit/reader/stand_in_reader.h"

#include <stdio.h>
#include <stdlib.h>

#include "kit/reader/plugin_memory.h"
#include "kit/shared/running_callback.h"
#include "kit/shared/system_message.h"

StandInReader* StandInReader::current_ = NULL;

// The reader's functions and the plug-in's allocations answer to the one live stand-in: a second
// one at the same time would take the first one's plug-in calls over without a word, and leave
// them with nobody when it ends. So it is refused, loudly, where it is made.
StandInReader::StandInReader() {
  if (current_ != NULL) {
    fprintf(stderr, "StandInReader: a second stand-in reader while one is live\n");
    abort();
  }
  current_ = this;
  UseAllocationSettings(&allocations_until_failure, &fill_fresh_blocks);
}

StandInReader::~StandInReader() {
  // Unloading comes first because the plug-in's DllMain runs then, and a host function it called
  // would still need current_.
  Unload();
  if (current_ == this) {
    current_ = NULL;
    // The constructor handed over addresses of this object's members, so they are withdrawn before
    // the members go.
    UseAllocationSettings(NULL, NULL);
  }
}

bool StandInReader::Load(const std::string& path) { return LoadModule(path) && CallEntry(); }

bool StandInReader::LoadModule(const std::string& path) {
  Unload();
  load_error_code_ = 0;
  {
    InCallback in("DllMain");
    module_ = LoadLibraryA(path.c_str());
  }
  if (module_ == NULL) {
    DWORD code = GetLastError();
    load_error_code_ = code;
    error_ = "cannot load " + path + ": " + SystemMessage(code);
    return false;
  }
  SetPluginLoaded(true);
  // Done before the entry is looked up and called, so allocations made in the entry already go to
  // the kit's memory.
  ReplacePluginMemory(module_);
  entry_ = reinterpret_cast<PluginEntryFunction>(
      reinterpret_cast<void*>(GetProcAddress(module_, kEntryName)));
  if (entry_ == NULL) {
    error_ = path + " exports no " + kEntryName;
    Unload();
    return false;
  }
  return true;
}

bool StandInReader::CallEntry() {
  descriptor_ = entry_();
  if (descriptor_ == NULL) {
    error_ = std::string(kEntryName) + " returned no descriptor";
    Unload();
    return false;
  }
  if (!IsWritable(descriptor_, kDescriptorSize)) {
    char address[16];
    wsprintfA(address, "0x%08lx",
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(descriptor_)));
    error_ = std::string(kEntryName) + " returned " + address + ", which is not " +
             std::to_string(kDescriptorSize) + " bytes of readable and writable memory";
    Unload();
    return false;
  }
  FillReaderHalf();
  return true;
}

// Can be repeated: with no module loaded it only clears pointers that are already null. It leaves
// error_ alone, so the failure paths set their message before calling it.
void StandInReader::Unload() {
  if (module_ != NULL) {
    InCallback in("DllMain, as the plug-in is unloaded");
    FreeLibrary(module_);
    SetPluginLoaded(false);
  }
  module_ = NULL;
  entry_ = NULL;
  descriptor_ = NULL;
}

// The two names are lent as c_str() pointers, so changing either string calls for another fill.
// The flag and the text code are lent by address, so a new value shows through at once.
void StandInReader::FillReaderHalf() {
  descriptor_->language_dir = language_dir.c_str();
  descriptor_->use_language_file = &use_language_file;
  descriptor_->language_name = language_name.c_str();
  descriptor_->text_code = &text_code;
  descriptor_->HostDetectCode = HostDetectCode;
  descriptor_->HostRecode = HostRecode;
}

Conversion StandInReader::Convert(const std::string& data, uint32_t tab_width) {
  // The address of current_ can't be a block from the plug-in, so it tells an untouched out
  // pointer from a null one that was stored.
  char* const unset = reinterpret_cast<char*>(&current_);
  char* block = unset;
  Conversion c = {};
  {
    InCallback in("convert");
    c.result =
        descriptor_->convert(reinterpret_cast<const uint8_t*>(data.data()),
                             static_cast<int32_t>(data.size()), &block, &c.length, tab_width, 0);
  }
  c.text_stored = block != unset;
  if (c.text_stored && block != NULL) {
    c.block_size = static_cast<uint32_t>(GlobalSize(block));
    // Only the copy is clamped, while c.length keeps what the plug-in stored: with a block of 256
    // bytes, a length of 300 copies 256 and a length of -5 copies none.
    uint32_t shown = c.length < 0 ? 0 : static_cast<uint32_t>(c.length);
    if (shown > c.block_size) shown = c.block_size;
    c.text.assign(block, shown);
    GlobalFree(block);
  }
  return c;
}

std::string StandInReader::RecordedText(const char* text, int32_t length) const {
  // The length must have passed TakesText first, since a negative one would turn into a huge
  // size_t here.
  return record_texts ? std::string(text, static_cast<size_t>(length)) : std::string();
}

bool StandInReader::TakesText(const char* function, const char* text, int32_t length,
                              char* destination) {
  std::string problem;
  // The sign is tested first because the later branches cast the length to size_t. The first
  // problem found is the one recorded.
  if (length < 0) {
    problem = "a negative length, " + std::to_string(length);
  } else if (length > 0 && !IsReadable(text, static_cast<size_t>(length))) {
    problem = std::to_string(length) + " bytes that cannot be read";
  } else if (destination != NULL && length > 0 &&
             !IsWritable(destination, static_cast<size_t>(length))) {
    problem = "a destination of " + std::to_string(length) + " bytes that cannot be written";
  }
  if (problem.empty()) return true;
  misused_calls.push_back(std::string(function) + " was given " + problem);
  return false;
}

int32_t WINAPI StandInReader::HostDetectCode(const char* text, int32_t length) {
  if (!current_->TakesText("HostDetectCode", text, length, NULL)) return -1;
  current_->detect_calls.push_back(DetectCall{current_->RecordedText(text, length)});
  return current_->detected_code;
}

int32_t WINAPI StandInReader::HostRecode(const char* source, int32_t length, char* destination,
                                         int32_t code) {
  if (!current_->TakesText("HostRecode", source, length, destination)) return -1;
  current_->recode_calls.push_back(
      RecodeCall{current_->RecordedText(source, length), code, source == destination});
  // Zero counts as a set answer: for a length of 101, a recode_result of -1 gives 101, 40 gives 40
  // and 0 gives 0.
  return current_->recode_result >= 0 ? current_->recode_result : length;
}

std::string PathBesideProgram(const char* file_name) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
  std::string result(path, length);
  size_t slash = result.find_last_of("\\/");
  // Keeps the last separator: "C:\kit\reader.exe" has it at index 6, so erasing from 7 leaves
  // "C:\kit\". Without a separator everything is erased and the bare file name is returned.
  result.erase(slash == std::string::npos ? 0 : slash + 1);
  return result + file_name;
}
