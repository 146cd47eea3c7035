// The stage map written beside the executable: the "STAGE01" marker line, then five rows of 13
// cells holding all four enemy kinds, at most 65 enemies, lines short enough for the reader.
#include <sstream>

#include "resource_fixture.h"

namespace {

TEST(StageMap, MarkerThenFiveRowsOfThirteenCellsWithEveryKind) {
  const std::string map = restest::BinaryFile("emap.txt");
  EXPECT_EQ(map, vutest::ReadFile(std::string(VU_SOURCE_DIR) + "/resources/emap.txt"));
  std::istringstream in(map);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "STAGE01");
  int kinds[4] = {0, 0, 0, 0};
  for (int row = 0; row < 5; ++row) {
    ASSERT_TRUE(std::getline(in, line)) << "row " << row;
    ASSERT_EQ(line.size(), 13u) << "row " << row;  // the reader takes 18 characters and the LF
    for (char c : line) {
      EXPECT_TRUE(c == '.' || (c >= '0' && c <= '3')) << "row " << row << ": '" << c << "'";
      if (c >= '0' && c <= '3') ++kinds[c - '0'];
    }
  }
  EXPECT_EQ(map.find('\r'), std::string::npos);
  int total = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_GT(kinds[k], 0) << "kind " << k;
    total += kinds[k];
  }
  EXPECT_LE(total, 65);
  EXPECT_GE(total, 30);
}

}  // namespace
