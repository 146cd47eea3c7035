// Paths, the data root, one-integer files and the system queries.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

// The folder of this test program, with its trailing '/', and that folder's own name.
std::string ExeFolder() {
  char path[PATH_MAX] = {};
  // readlink writes no terminating zero and returns -1 on failure, so the length comes from n, and
  // a failure gives an empty string.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string s(path, n > 0 ? static_cast<size_t>(n) : 0);
  return s.substr(0, s.rfind('/') + 1);
}
std::string ExeFolderName() {
  std::string folder = ExeFolder();
  // The search starts at size() - 2 to step over the trailing '/'. For "/opt/bin/" it starts at
  // index 7, finds the '/' at 4 and returns "bin/", slash included.
  size_t before = folder.rfind('/', folder.size() - 2);
  return folder.substr(before + 1);
}

class PathsTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = old != nullptr;
    // Copied before setenv below, which may invalidate the pointer getenv returned.
    if (old) savedConfig_ = old;
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset is removed again rather than left set to an empty string.
    if (hadConfig_)
      setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  bool hadConfig_ = false;
  std::string savedConfig_;
};

TEST_F(PathsTest, TheDirectoryIsTheExecutablesFolderEndingWithASlash) {
  std::string dir = vuSystem::GetDirectory(0);
  EXPECT_EQ(dir, ExeFolder());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(std::string(vuSystem::GetDirectory(1)), dir);  // no data root yet
  EXPECT_EQ(std::string(vuSystem::MakeExePath("emap.txt")), dir + "emap.txt");
  EXPECT_EQ(std::string(state.pathBuffer), dir + "emap.txt");
}

// One line end and then a single trailing '/' are dropped, so "/srv/Data//" keeps one of its two
// slashes.
TEST_F(PathsTest, TheDataRootIsTheFirstLineOfAFileInTheConfigFolder) {
  struct Case {
    const char* contents;
    const char* root;
  } cases[] = {
      {"/srv/Data/\n", "/srv/Data"},
      {"/srv/Data\n", "/srv/Data"},
      {"/srv/Data", "/srv/Data"},
      {"/srv/Data//\n", "/srv/Data/"},
      {"/srv/Data\r\n", "/srv/Data"},
      {"/srv/Data\nsecond line\n", "/srv/Data"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // Written by relative name but looked up through XDG_CONFIG_HOME, so the working directory and
    // that folder must be the same.
    vutest::WriteFile("root.txt", c.contents);
    vuSystem::ReadDataRoot("root.txt");
    EXPECT_STREQ(state.dataRoot, c.root);
  }
  vuSystem::ReadDataRoot("missing.txt");
  EXPECT_STREQ(state.dataRoot, "");
}

TEST_F(PathsTest, TheSaveDirectoryIsTheExecutablesFolderNameUnderTheDataRoot) {
  vutest::WriteFile("root.txt", dir_.path() + "/Data/\n");
  vuSystem::ReadDataRoot("root.txt");
  std::string save = vuSystem::GetDirectory(1);
  // The root lost its '/' when read, so the separator here is put back by GetDirectory; the final
  // '/' comes from ExeFolderName().
  EXPECT_EQ(save, dir_.path() + "/Data/" + ExeFolderName());
  EXPECT_EQ(std::string(state.exeFolderName), ExeFolderName());
  EXPECT_EQ(std::string(vuSystem::GetDirectory(0)), ExeFolder());  // loaders still look here
}

TEST_F(PathsTest, WriteIntAndReadIntKeepOneNumberAsText) {
  vutest::WriteFile("root.txt", dir_.path() + "\n");
  vuSystem::ReadDataRoot("root.txt");
  std::string folder = dir_.path() + "/" + ExeFolderName();
  // The save folder has to exist before WriteInt opens a file in it. The name already ends with
  // '/', so file names are appended directly below.
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);

  vuSystem::WriteInt("windowed.txt", 1);
  EXPECT_EQ(vutest::ReadFile(folder + "windowed.txt"), "1");
  EXPECT_EQ(vuSystem::ReadInt("windowed.txt"), 1);
  // The second write must replace the first: appending would leave "1-2570" in the file.
  vuSystem::WriteInt("windowed.txt", -2570);
  EXPECT_EQ(vuSystem::ReadInt("windowed.txt"), -2570);

  // A missing file and one without a number both read as 0, the same as a stored 0.
  EXPECT_EQ(vuSystem::ReadInt("missing.txt"), 0);
  vutest::WriteFile(folder + "words.txt", "none");
  EXPECT_EQ(vuSystem::ReadInt("words.txt"), 0);
}

// On platform 2, 6.1 gives 6 * 1000 + 1 * 10 = 6010, while 5.0 and 5.1 share 2000. Platform ids
// outside 0 to 2 give -1.
TEST_F(PathsTest, WindowsVersionsMapThroughTheTable) {
  struct Case {
    int platformId, major, minor, code;
  } cases[] = {
      {0, 3, 1, 310},  {1, 4, 0, 950},    {1, 4, 10, 980}, {1, 4, 90, 980},
      {1, 5, 2, 502},  {2, 5, 1, 2000},   {2, 5, 0, 2000}, {2, 4, 0, 4000},
      {2, 6, 1, 6010}, {2, 10, 0, 10000}, {3, 1, 0, -1},   {-1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // The record lives for one pass only, so the version is queried before it goes out of scope.
    vuSystem::VersionRecord record{c.platformId, c.major, c.minor};
    vuSystem::SetVersionRecord(&record);
    EXPECT_EQ(vuSystem::GetWindowsVersion(), c.code)
        << c.platformId << " " << c.major << "." << c.minor;
  }
  vuSystem::SetVersionRecord(nullptr);
  EXPECT_EQ(vuSystem::GetWindowsVersion(), -1);  // this is not Windows
}

TEST_F(PathsTest, DesktopBitsAreTheDesktopsUntilTheScreenIsSetUp) {
  vuHeadless::SetDesktopBits(32);
  EXPECT_EQ(vuSystem::GetDesktopBits(), 32);
  // The desktop still reports 32, so the 16 below can only come from displayBits.
  vuDraw::state.directDraw = 1;
  vuDraw::state.displayBits = 16;
  EXPECT_EQ(vuSystem::GetDesktopBits(), 16);
}

TEST_F(PathsTest, FreeMemoryIsPositive) { EXPECT_GT(vuSystem::GetFreeMemory(), 0); }

}  // namespace
