// The game record's settings file: CR-LF form, read-only and short files, safe saving.
#include <sys/stat.h>

#include "game/record.h"
#include "support/vutest.h"

namespace {

using vutest::ReadFile;
using vutest::WriteFile;

class RecordTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    record.Reset();
  }
  GameRecord record;
};

TEST_F(RecordTest, StartsWithTheDocumentedValues) {
  EXPECT_EQ(record.score(), 0);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(record.highScore(d), 1000);
  EXPECT_EQ(record.stage(), 1);
  EXPECT_EQ(record.wave(), 1);
  EXPECT_EQ(record.difficulty(), 0);
  EXPECT_EQ(record.lives(), 2);
}

TEST_F(RecordTest, SavesTheExampleAs41BytesWithCrLf) {
  record.setHighScore(1290, 1);
  record.SaveSettings();
  std::string stored = ReadFile("set.dat");
  std::string expected("\xE8\x03\x00\x00\x0D\x0A\x05\x00\x00\xE8\x03\x00\x00", 13);
  expected += std::string(28, '\0');
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(stored.size(), 41u);

  GameRecord loaded;
  loaded.setHighScore(1, 0);
  loaded.LoadHighScores();
  EXPECT_EQ(loaded.highScore(0), 1000);
  EXPECT_EQ(loaded.highScore(1), 1290);
  EXPECT_EQ(loaded.highScore(2), 1000);
}

}  // namespace
