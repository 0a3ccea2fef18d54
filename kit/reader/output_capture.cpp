// Temporary capture files for the output of child processes.
#include "kit/reader/output_capture.h"

HANDLE OpenCaptureFile(const char* prefix) {
  char directory[MAX_PATH], path[MAX_PATH];
  if (GetTempPathA(MAX_PATH, directory) == 0) return INVALID_HANDLE_VALUE;
  if (GetTempFileNameA(directory, prefix, 0, path) == 0) return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                     NULL);
}
