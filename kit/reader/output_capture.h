// Catching what a child process writes: an inheritable temporary file that is read back once the
// child has ended, so no pipe can fill up and stall it.
#ifndef KIT_READER_OUTPUT_CAPTURE_H
#define KIT_READER_OUTPUT_CAPTURE_H

#include <windows.h>

#include "kit/shared/files.h"

// A new temporary file, inheritable and removed when its last handle closes; its name begins with
// `prefix` (at most three characters). INVALID_HANDLE_VALUE when none can be made.
HANDLE OpenCaptureFile(const char* prefix);

#endif
