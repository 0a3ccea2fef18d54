// Small guards that close what a function opened on every path it leaves by.
#ifndef KIT_CONTRACT_GUARDS_H
#define KIT_CONTRACT_GUARDS_H

#include <windows.h>

// A directory search from FindFirstFileA, ended with FindClose.
class SearchGuard {
 public:
  explicit SearchGuard(HANDLE search) : search_(search) {}
  ~SearchGuard() {
    if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
  }
  SearchGuard(const SearchGuard&) = delete;
  SearchGuard& operator=(const SearchGuard&) = delete;
  HANDLE get() const { return search_; }

 private:
  HANDLE search_;
};

// A file from CreateFileA, closed with CloseHandle.
class FileGuard {
 public:
  explicit FileGuard(HANDLE file) : file_(file) {}
  ~FileGuard() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;
  HANDLE get() const { return file_; }

 private:
  HANDLE file_;
};

// A block from GlobalAlloc, released with GlobalFree unless it is handed on with Release.
class GlobalBlockGuard {
 public:
  explicit GlobalBlockGuard(void* block) : block_(block) {}
  ~GlobalBlockGuard() {
    if (block_ != NULL) GlobalFree(block_);
  }
  GlobalBlockGuard(const GlobalBlockGuard&) = delete;
  GlobalBlockGuard& operator=(const GlobalBlockGuard&) = delete;
  void* get() const { return block_; }
  void* Release() {
    void* block = block_;
    block_ = NULL;
    return block;
  }

 private:
  void* block_;
};

#endif
