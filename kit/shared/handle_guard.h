// A kernel handle whose failure value is NULL (a process, a thread, a job, an event, a mapping),
// closed with CloseHandle. Files, whose failure value is INVALID_HANDLE_VALUE, have FileGuard.
#ifndef KIT_SHARED_HANDLE_GUARD_H
#define KIT_SHARED_HANDLE_GUARD_H

#include <windows.h>

class HandleGuard {
 public:
  explicit HandleGuard(HANDLE handle) : handle_(handle) {}
  ~HandleGuard() {
    if (handle_ != NULL) CloseHandle(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

#endif
