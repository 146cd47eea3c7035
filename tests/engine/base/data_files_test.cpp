// Files of an installed program: the data folder share/NAME/ beside the executable's bin/ folder,
// and the player's folder in $XDG_DATA_HOME that a program started elsewhere works in. This
// program's own "data folder" is made beside its build folder for the test, with files named
// after the process, so parallel runs never share one.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/vu.h"
#include "support/vutest.h"

namespace {

namespace fs = std::filesystem;

fs::path Executable() { return fs::read_symlink("/proc/self/exe"); }

class DataFilesTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const fs::path exe = Executable();
    besideExe_ = exe.parent_path();
    data_ = exe.parent_path().parent_path() / "share" / exe.filename();
    fs::create_directories(data_);
    tag_ = "vu-data-" + std::to_string(getpid());
    marker_ = tag_ + ".map";
    const char* old = std::getenv("XDG_DATA_HOME");
    hadHome_ = old != nullptr;
    if (old) savedHome_ = old;
    setenv("XDG_DATA_HOME", (dir_.path() + "/home").c_str(), 1);
    const char* home = std::getenv("HOME");
    savedUserHome_ = home ? home : "";
    setenv("HOME", dir_.path().c_str(), 1);  // a fallback to ~/.local/share stays in the scratch
    start_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(start_);
    for (const fs::path& p :
         {data_ / marker_, data_ / (tag_ + ".wav"), besideExe_ / (tag_ + ".wav")})
      fs::remove(p);
    // The folder itself stays (empty): a case running beside this one may be about to use it.
    setenv("HOME", savedUserHome_.c_str(), 1);
    if (hadHome_)
      setenv("XDG_DATA_HOME", savedHome_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string PlayerFolder() const {
    return dir_.path() + "/home/" + Executable().filename().string();
  }
  int Enter() const {
    const char* seeds[] = {marker_.c_str(), "absent.txt", nullptr};
    return vuSystem::EnterPlayerFolder(marker_.c_str(), seeds, 3);
  }

  fs::path besideExe_, data_, start_;
  std::string tag_, marker_, savedHome_, savedUserHome_;
  bool hadHome_ = false;
};

TEST_F(DataFilesTest, StartedElsewhereTheProgramWorksInThePlayersFolderMadeOnFirstStart) {
  vutest::WriteFile(data_ / marker_, "STAGE01\n0123\n");
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(fs::current_path(), fs::path(PlayerFolder()));
  EXPECT_EQ(vutest::ReadFile(marker_), "STAGE01\n0123\n");
  EXPECT_FALSE(fs::exists("absent.txt"));  // a seed the data folder lacks is passed over
  EXPECT_EQ(fs::status(PlayerFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The next start finds the folder made and keeps the player's own copy of the file.
  vutest::WriteFile(marker_, "the player's map");
  fs::current_path(start_);
  ASSERT_EQ(Enter(), 1);
  EXPECT_EQ(vutest::ReadFile(marker_), "the player's map");
}

TEST_F(DataFilesTest, TheProgramStaysWhereItIs) {
  struct Case {
    const char* name;
    bool markerHere;       // the working directory holds the marker
    bool markerInData;     // the data folder holds it
    const char* dataHome;  // XDG_DATA_HOME, or nullptr for the fixture's
    int expected;
  };
  const std::string blocked = dir_.path() + "/a-file";
  const std::string below = blocked + "/below";
  vutest::WriteFile(blocked, "x");
  const Case cases[] = {
      {"run from a folder that holds its files", true, true, nullptr, 0},
      {"not installed", false, false, nullptr, 0},
      {"the player's folder cannot be made", false, true, below.c_str(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(marker_);
    fs::remove(data_ / marker_);
    if (c.markerHere) vutest::WriteFile(marker_, "here");
    if (c.markerInData) vutest::WriteFile(data_ / marker_, "data");
    if (c.dataHome) setenv("XDG_DATA_HOME", c.dataHome, 1);
    EXPECT_EQ(Enter(), c.expected);
    EXPECT_EQ(fs::current_path(), start_);
    setenv("XDG_DATA_HOME", (dir_.path() + "/home").c_str(), 1);
  }
}

TEST_F(DataFilesTest, AFileBesideTheExecutableWinsOverTheDataFolder) {
  const std::string name = tag_ + ".wav";
  EXPECT_EQ(vuSystem::FindDataFile(name.c_str()), (besideExe_ / name).string());  // neither
  vutest::WriteFile(data_ / name, "data");
  EXPECT_TRUE(fs::equivalent(vuSystem::FindDataFile(name.c_str()), data_ / name));
  vutest::WriteFile(besideExe_ / name, "beside");
  EXPECT_EQ(vuSystem::FindDataFile(name.c_str()), (besideExe_ / name).string());
  EXPECT_EQ(vuSystem::FindDataFile(nullptr), besideExe_.string() + "/");
}

}  // namespace
