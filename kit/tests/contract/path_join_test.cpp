// Joining the language directory and a file name within the plug-in's path buffers, at the edges
// of their size. Each buffer is a heap block of exactly that size, so that under AddressSanitizer
// (the native build) a single byte written past it ends the test.
#include "kit/contract/path_join.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// MAX_PATH, the size of the plug-in's buffers for the search pattern and each file's path.
const uint32_t kPathSize = 260;

TEST(PathJoin, FitsOnlyWithItsNulWithinTheBuffer) {
  struct Case {
    size_t dir_length;
    std::string name;
    bool fits;
  } cases[] = {
      {253, "*.lng", true},  // 259 characters and the NUL
      {254, "*.lng", false},
      {258, "*.lng", false},
      {259, "*.lng", false},
      {260, "*.lng", false},  // the directory alone fills the buffer
      {261, "*.lng", false},
      {1000, "*.lng", false},
      {258, "", true},
      {259, "", false},
      {260, "", false},
      {0, std::string(258, 'n'), true},
      {0, std::string(259, 'n'), false},
      {0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("directory of " + std::to_string(c.dir_length) + ", name of " +
                 std::to_string(c.name.size()));
    const std::string dir(c.dir_length, 'd');
    std::vector<char> path(kPathSize, '#');
    bool joined = JoinPath(dir.c_str(), c.name.c_str(), path.data(), kPathSize);
    EXPECT_EQ(joined, c.fits);
    if (joined) {
      EXPECT_EQ(std::string(path.data()), dir + "\\" + c.name);
    }
  }
}

}  // namespace
