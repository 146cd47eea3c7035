// The game record's settings file: CR-LF form, read-only and short files, safe saving.
#include "game/record.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/vutest.h"

namespace {

using vutest::ReadFile;
using vutest::WriteFile;

// The 40 stored bytes of three high scores with no byte 0x0A.
std::string StoredScores(int a, int b, int c) {
  std::string stored;
  for (int v : {a, b, c})
    for (int i = 0; i < 4; ++i) stored += static_cast<char>((v >> (8 * i)) & 0xFF);
  return stored + std::string(28, '\0');
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Runs `body` as a user for whom permission bits hold: this user, or "nobody" in a child
// process when the tests run as root, who may write any folder. Returns what `body` returned,
// or -1 when it could not run as nobody.
int RunWherePermissionsHold(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
      _exit(100);
    _exit(body());
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

// The 41 stored bytes of the high scores 1000, 1290 and 1000.
std::string ExampleFile() {
  std::string stored("\xE8\x03\x00\x00\x0D\x0A\x05\x00\x00\xE8\x03\x00\x00", 13);
  return stored + std::string(28, '\0');
}

class RecordTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    record.Reset();
  }
  void Load(int a, int b, int c) {
    record.setHighScore(a, 0);
    record.setHighScore(b, 1);
    record.setHighScore(c, 2);
  }
  GameRecord record;
};

TEST_F(RecordTest, StartsWithTheDocumentedValues) {
  EXPECT_EQ(record.score(), 0);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(record.highScore(d), 1000);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(record.reserved(r), 0);
  EXPECT_EQ(record.stage(), 1);
  EXPECT_EQ(record.wave(), 1);
  EXPECT_EQ(record.difficulty(), 0);
  EXPECT_EQ(record.lives(), 2);
  static_assert(sizeof(GameRecord) == 15 * 4, "fifteen 32-bit fields");
}

TEST_F(RecordTest, AccessorsReachTheirOwnFields) {
  record.setScore(1);
  record.setHighScore(2, 0);
  record.setHighScore(3, 1);
  record.setHighScore(4, 2);
  record.setStage(5);
  record.setWave(6);
  record.setDifficulty(7);
  record.setLives(8);
  EXPECT_EQ(record.score(), 1);
  EXPECT_EQ(record.highScore(0) * 100 + record.highScore(1) * 10 + record.highScore(2), 234);
  EXPECT_EQ(record.stage(), 5);
  EXPECT_EQ(record.wave(), 6);
  EXPECT_EQ(record.difficulty(), 7);
  EXPECT_EQ(record.lives(), 8);
}

TEST_F(RecordTest, SavesTheExampleAs41BytesWithCrLf) {
  record.setHighScore(1290, 1);
  record.SaveSettings();
  EXPECT_EQ(ReadFile("set.dat"), ExampleFile());

  GameRecord loaded;
  loaded.setHighScore(1, 0);
  loaded.LoadHighScores();
  EXPECT_EQ(loaded.highScore(0), 1000);
  EXPECT_EQ(loaded.highScore(1), 1290);
  EXPECT_EQ(loaded.highScore(2), 1000);
}

// Scores whose bytes hold 0x0A (1290 = 0x050A, 2570 = 0x0A0A, 655370 = 0x000A000A) and 0x0D
// survive a save and a load.
TEST_F(RecordTest, ScoresWithLineFeedBytesSurviveTheRoundTrip) {
  Load(2570, 655370, 0x0D0A0D0A);
  record.SaveSettings();
  EXPECT_EQ(ReadFile("set.dat").size(), 40u + 6u);
  GameRecord loaded;
  loaded.LoadHighScores();
  EXPECT_EQ(loaded.highScore(0), 2570);
  EXPECT_EQ(loaded.highScore(1), 655370);
  EXPECT_EQ(loaded.highScore(2), 0x0D0A0D0A);
}

// Only the pair 0D 0A stands for 0A; a lone 0D and 0x1A stand for themselves.
TEST_F(RecordTest, ReadingTakesOnlyTheCrLfPairAsALineFeed) {
  std::string stored(
      "\x0D\x00\x00\x00"
      "\x1A\x00\x00\x00"
      "\x0D\x0D\x0A\x00\x00",
      13);
  WriteFile("set.dat", stored + std::string(28, '\0'));
  record.LoadHighScores();
  EXPECT_EQ(record.highScore(0), 0x0D);
  EXPECT_EQ(record.highScore(1), 0x1A);
  EXPECT_EQ(record.highScore(2), 0x0A0D);
}

TEST_F(RecordTest, NoFileGivesOneThousandForEachAndTheFirstSaveCreatesIt) {
  Load(5, 6, 7);
  record.LoadHighScores();
  for (int d = 0; d < 3; ++d) EXPECT_EQ(record.highScore(d), 1000);
  record.SaveSettings();
  EXPECT_EQ(ReadFile("set.dat").size(), 40u);
}

// A file with fewer than 12 data bytes gives 1000 for each score it does not hold whole.
TEST_F(RecordTest, AShortFileGivesOneThousandForTheScoresItLacks) {
  struct Case {
    std::string stored;
    int a, b, c;
  } cases[] = {
      {std::string(), 1000, 1000, 1000},
      {std::string("\x07\x00\x00\x00", 4), 7, 1000, 1000},
      {std::string("\x07\x00\x00\x00\x08\x00", 6), 7, 1000, 1000},
      {std::string("\x07\x00\x00\x00\x0D\x0A\x00\x00\x00", 9), 7, 10, 1000},
      {std::string("\x07\x00\x00\x00\x08\x00\x00\x00\x09\x00\x00\x00", 12), 7, 8, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.size());
    WriteFile("set.dat", c.stored);
    Load(1, 2, 3);
    record.LoadHighScores();
    EXPECT_EQ(record.highScore(0), c.a);
    EXPECT_EQ(record.highScore(1), c.b);
    EXPECT_EQ(record.highScore(2), c.c);
  }
}

// Read-only means no write permission bits at all, also for a user the system lets write
// anything (the tests may run as root).
TEST_F(RecordTest, AReadOnlyFileLoadsAsOneThousandAndIsNotSaved) {
  WriteFile("set.dat", ExampleFile());
  ASSERT_EQ(chmod("set.dat", 0444), 0);
  record.LoadHighScores();
  for (int d = 0; d < 3; ++d) EXPECT_EQ(record.highScore(d), 1000);

  Load(9999, 9999, 9999);
  record.SaveSettings();
  EXPECT_EQ(ReadFile("set.dat"), ExampleFile());
  struct stat st {};
  ASSERT_EQ(stat("set.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(RecordTest, ASaveThatCannotFinishLeavesTheOldFile) {
  WriteFile("set.dat", ExampleFile());
  ASSERT_EQ(mkdir("set.dat.new", 0755), 0);  // the new file cannot be made
  Load(1, 2, 3);
  record.SaveSettings();
  EXPECT_EQ(ReadFile("set.dat"), ExampleFile());
  ASSERT_EQ(rmdir("set.dat.new"), 0);

  // A set.dat that cannot be replaced (a folder): nothing is left behind.
  ASSERT_EQ(rename("set.dat", "kept"), 0);
  ASSERT_EQ(mkdir("set.dat", 0755), 0);
  record.SaveSettings();
  struct stat st {};
  EXPECT_NE(stat("set.dat.new", &st), 0);
  ASSERT_EQ(stat("set.dat", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(RecordTest, ASaveKeepsTheFilesPermissions) {
  WriteFile("set.dat", ExampleFile());
  ASSERT_EQ(chmod("set.dat", 0600), 0);
  Load(1, 2, 3);
  record.SaveSettings();
  struct stat st {};
  ASSERT_EQ(stat("set.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  GameRecord loaded;
  loaded.LoadHighScores();
  EXPECT_EQ(loaded.highScore(2), 3);
}

// A working directory that may not be written, holding a set.dat that may: the scores are
// written in place. As root the save runs as "nobody", for whom a folder's mode holds.
TEST_F(RecordTest, AFolderThatCannotBeWrittenGetsTheFileWrittenInPlace) {
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);  // "nobody" must reach the folder
  ASSERT_EQ(mkdir("work", 0755), 0);
  WriteFile("work/set.dat", ExampleFile());
  ASSERT_EQ(chmod("work/set.dat", 0666), 0);
  ASSERT_EQ(chmod("work", 0555), 0);
  const std::string work = dir_.File("work");
  constexpr int kSaved = 0, kNoFolder = 1, kFolderWritable = 2;
  const int result = RunWherePermissionsHold([&] {
    if (chdir(work.c_str()) != 0) return kNoFolder;
    // The case holds only where the folder really refuses a new file.
    const int probe = open("probe", O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (probe >= 0) {
      close(probe);
      unlink("probe");
      return kFolderWritable;
    }
    GameRecord saved;
    saved.setHighScore(5000, 0);
    saved.setHighScore(6000, 1);
    saved.setHighScore(7000, 2);
    saved.SaveSettings();
    return kSaved;
  });
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  ASSERT_EQ(chmod("work", 0755), 0);
  if (result == -1) GTEST_SKIP() << "running as root, and the user nobody cannot be taken on";
  if (result == kFolderWritable) GTEST_SKIP() << "a folder of mode 555 does not stop this user";
  ASSERT_EQ(result, kSaved);
  EXPECT_EQ(ReadFile("work/set.dat"), StoredScores(5000, 6000, 7000));
  EXPECT_FALSE(Exists("work/set.dat.new"));
  struct stat st {};
  ASSERT_EQ(stat("work/set.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);
}

// A set.dat that is a symbolic link: the file it points to gets the scores and the link stays.
// A link to a file not made yet makes it, as opening the link for writing would.
TEST_F(RecordTest, ALinkedFileIsSavedThroughTheLink) {
  struct Case {
    const char* name;
    const char* linkTo;
    const char* target;  // where the scores must land
    bool targetExists;
  } cases[] = {
      {"a file in another folder", "keep/scores.dat", "keep/scores.dat", true},
      {"a link to a link", "keep/link.dat", "keep/scores.dat", true},
      {"a file not made yet", "keep/new.dat", "keep/new.dat", false},
  };
  ASSERT_EQ(mkdir("keep", 0755), 0);
  ASSERT_EQ(symlink("scores.dat", "keep/link.dat"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("keep/scores.dat", ExampleFile());
    unlink("keep/new.dat");
    unlink("set.dat");
    ASSERT_EQ(symlink(c.linkTo, "set.dat"), 0);
    Load(5000, 6000, 7000);
    record.SaveSettings();
    struct stat st {};
    ASSERT_EQ(lstat("set.dat", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    EXPECT_EQ(ReadFile(c.target), StoredScores(5000, 6000, 7000));
    if (c.targetExists) {
      ASSERT_EQ(lstat("keep/link.dat", &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    for (const char* left : {"set.dat.new", "keep/scores.dat.new", "keep/new.dat.new"})
      EXPECT_FALSE(Exists(left)) << left;
    GameRecord loaded;
    loaded.LoadHighScores();
    EXPECT_EQ(loaded.highScore(2), 7000);
  }
}

}  // namespace
