// Joining a directory and a file name within a buffer's size.
#include "kit/contract/path_join.h"

#include <string.h>

bool JoinPath(const char* dir, const char* name, char* path, uint32_t size) {
  size_t dir_length = strlen(dir);
  size_t name_length = strlen(name);
  // The first test keeps the second from wrapping: past it, size - dir_length - 1 bytes remain
  // behind the backslash, for the name and its NUL.
  if (dir_length >= size || name_length >= size - dir_length - 1) return false;
  memcpy(path, dir, dir_length);
  path[dir_length] = '\\';
  memcpy(path + dir_length + 1, name, name_length + 1);
  return true;
}
