// vupack images: the pack it creates holds the bytes vuDraw::Convert writes for the same
// folder; list, extract and verify read it back; damaged packs, bad files and bad command
// lines end with their exit statuses and "vupack: " messages.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "draw/packs/image_pack_format.h"
#include "engine/draw/draw_fixture.h"

namespace {

// Runs the built tool through a shell and compares its exit status, exact text and files with what
// the engine code yields inside the test process. The fixture lays out a folder of two bitmaps and
// a text file beside the executable, since Convert is given bare names and its pack is read back
// from there, while the tool's own packs go to the scratch directory. Cases then read a pack back,
// cut it short, or build entries by hand to reach limits no ordinary bitmap folder would show.
// Expected offsets and sizes follow from the entry layout: four bytes of sides, the name with its
// NUL, two bytes a pixel.
struct Result {
  // Stays -1 when the pipe cannot be opened or the child dies from a signal, so it matches none of
  // the statuses the cases expect.
  int status = -1;
  std::string output;  // standard output and standard error together
};

// The shell splits args at spaces and nothing is quoted here, so paths passed in must hold no
// spaces or shell characters.
Result Vupack(const std::string& args) {
  Result r;
  const std::string command = std::string(VUPACK) + " " + args + " 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[512];
  // Reading to the end before pclose keeps a child with much output from blocking on a full pipe.
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
  const int raw = pclose(p);
  // pclose gives a wait status, not the exit code: on Linux exit code 2 arrives as 512 and has to
  // be decoded.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class VupackImagesTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    // The base step puts every engine record back to its defaults, so it must run before the
    // screen and desktop are set up.
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16);
    vuHeadless::SetDesktopBits(32);
    std::filesystem::create_directory(exeDir_ + folder_);
    std::vector<uint32_t> ramp;
    // Sixty different colours that stay within 24 bits: the last is 59 * 0x040507 = 15542429,
    // below 0xFFFFFF.
    for (int i = 0; i < 12 * 5; ++i) ramp.push_back(static_cast<uint32_t>(i * 0x040507));
    // One name in lower case and one in capitals: the pack must store both in capitals, with
    // BOSS.BMP first although it is added second.
    Add("ship.bmp", drawtest::Bmp24(12, 5, ramp));
    Add("BOSS.BMP", drawtest::Bmp24(3, 2, {0, 0x010203, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}));
    // Must stay out of the pack, which the "2 entries" checks rely on.
    Add("readme.txt", "not a picture");
  }
  // The folder and the engine's pack lie outside the scratch directory, so they are removed here
  // by name.
  void TearDown() override {
    std::filesystem::remove_all(exeDir_ + folder_);
    std::remove((exeDir_ + enginePack_).c_str());
  }
  void Add(const std::string& file, const std::string& bytes) {
    vutest::WriteFile(exeDir_ + folder_ + "/" + file, bytes);
  }
  // The pack the engine's converter writes for the folder.
  std::string EngineBytes() {
    EXPECT_EQ(vuDraw::Convert(enginePack_.c_str(), folder_.c_str(), 1), 1);
    return vutest::ReadFile(exeDir_ + enginePack_);
  }
  std::string Folder() const { return exeDir_ + folder_; }
  std::string Scratch(const std::string& name) const { return dir_.File(name); }

  // File names are joined straight onto this, so the directory has to end with its separator.
  std::string exeDir_ = vuSystem::GetDirectory(0);
  // The process id keeps test programs running at once apart: process 1234 uses vt1234f and
  // vt1234.pak. The name also has to stay short, because "vt1234f/ship.bmp" counts against the
  // 30-byte limit.
  std::string folder_ = "vt" + std::to_string(getpid()) + "f";
  std::string enginePack_ = "vt" + std::to_string(getpid()) + ".pak";
};

TEST_F(VupackImagesTest, CreateWritesTheEnginesBytes) {
  const std::string pack = Scratch("tool.pak");
  const Result r = Vupack("images create " + pack + " " + Folder());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, pack + ": 2 entries\n");
  const std::string bytes = vutest::ReadFile(pack);
  EXPECT_EQ(bytes, EngineBytes());
  // BOSS.BMP has 3 x 2 pixels, 12 bytes, and SHIP.BMP 12 x 5, 120 bytes; with 13 bytes of sides
  // and name before each, the entries take 25 and 133 bytes.
  EXPECT_EQ(bytes.size(), (4 + 9 + 12u) + (4 + 9 + 120u));

  // Created again over an existing pack: replaced, not appended.
  ASSERT_EQ(Vupack("images create " + pack + " " + Folder()).status, 0);
  EXPECT_EQ(vutest::ReadFile(pack), bytes);
}

TEST_F(VupackImagesTest, ListExtractAndVerifyReadThePackBack) {
  const std::string pack = Scratch("p.pak");
  ASSERT_EQ(Vupack("images create " + pack + " " + Folder()).status, 0);

  Result r = Vupack("images list " + pack);
  ASSERT_EQ(r.status, 0) << r.output;
  char expected[256];
  // The last column is the entry's offset, so SHIP.BMP shows 25, the size of the BOSS.BMP entry
  // before it.
  std::snprintf(expected, sizeof expected, "%-30s %5ux%-5u %10d\n%-30s %5ux%-5u %10d\n", "BOSS.BMP",
                3, 2, 0, "SHIP.BMP", 12, 5, 25);
  EXPECT_EQ(r.output, expected);
  EXPECT_EQ(Vupack("list " + pack).output, expected) << "the kind is found from the pack";

  r = Vupack("images verify " + pack);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, pack + ": 2 pictures, all readable\n");

  // An extracted picture converts back into the same entry.
  const std::string out = Scratch("ship.bmp");
  // Asked for in lower case: the tool raises the name to capitals before it searches.
  r = Vupack("images extract " + pack + " ship.bmp " + out);
  ASSERT_EQ(r.status, 0) << r.output;
  vuDraw::Bitmap bitmap;
  ASSERT_TRUE(vuDraw::LoadBmpFile(out.c_str(), &bitmap));
  // SHIP.BMP is the last entry, so everything from offset 25 on is that entry alone.
  EXPECT_EQ(vuDraw::EncodeImagePackEntry("SHIP.BMP", bitmap), vutest::ReadFile(pack).substr(25));
  r = Vupack("images extract " + pack + " boss.bmp " + out);
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(vuDraw::LoadBmpFile(out.c_str(), &bitmap));
  // The pack keeps five bits a channel, so 0x010203 would lose all its bits and turn into pure
  // black; it is held as one step of blue instead, which expands to 8.
  EXPECT_EQ(bitmap.pixels,
            (std::vector<uint32_t>{0, 0x000008, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}))
      << "pure black stays black; near-black comes back as the darkest blue";

  r = Vupack("images extract " + pack + " none.bmp " + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "vupack: " + pack + " holds no picture named NONE.BMP\n");
}

TEST_F(VupackImagesTest, DamagedPacksAndBadFilesExitWithOne) {
  const std::string pack = Scratch("p.pak");
  ASSERT_EQ(Vupack("images create " + pack + " " + Folder()).status, 0);
  const std::string whole = vutest::ReadFile(pack);
  // One byte short: BOSS.BMP is still whole, and the entry at 25 lacks half of its last pixel.
  vutest::WriteFile(pack, whole.substr(0, whole.size() - 1));
  Result r = Vupack("images verify " + pack);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "vupack: " + pack +
                ": entry at offset 25 is damaged: its pixels run past the end of the file\n");
  // List walks the entries with the same damage check, so it fails too, and extract checks the
  // entry it found before reading its pixels.
  EXPECT_EQ(Vupack("images list " + pack).status, 1);
  EXPECT_EQ(Vupack("images extract " + pack + " SHIP.BMP " + Scratch("x.bmp")).status, 1);

  r = Vupack("images verify " + Scratch("missing.pak"));
  EXPECT_EQ(r.status, 1);
  // Only the start is compared, because the path and the system's error text follow.
  EXPECT_EQ(r.output.rfind("vupack: cannot open ", 0), 0u) << r.output;

  // A picture that cannot be read fails the run and leaves the existing pack alone.
  vutest::WriteFile(pack, whole);
  // Begins with the BMP signature but has no valid header after it, so the failure comes from
  // loading the file and not from choosing it by name.
  Add("broken.bmp", "BM not really");
  r = Vupack("images create " + pack + " " + Folder());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "vupack: " + Folder() + "/broken.bmp is not a BMP picture the engine reads\n");
  EXPECT_EQ(vutest::ReadFile(pack), whole);
  // The tool writes to this temporary name and renames it at the end; a failed run has to delete
  // it.
  EXPECT_FALSE(std::filesystem::exists(pack + ".part"));
  EXPECT_EQ(Vupack("images create " + pack + " " + Scratch("no-folder")).status, 1);
}

// The tool packs what the engine's converter packs and checks for what LoadPack can load.
TEST_F(VupackImagesTest, CreateAndVerifyHoldToWhatTheEngineLoads) {
  // "folder/file" over 30 bytes: LoadObject refuses it, so the engine's pack lacks it and so
  // does the tool's; the run says so and ends with 1.
  const std::string longFile = "ABCDEFGHIJKLMNOPQRSTU.BMP";
  // The file name has 25 bytes and passes alone; the folder and slash push it over. A two-digit
  // process id already gives 5 + 1 + 25 = 31, and the assertion stops the case if the prefix is
  // ever too short.
  ASSERT_GT(folder_.size() + 1 + longFile.size(), 30u);
  ASSERT_LE(longFile.size(), 30u);
  Add(longFile, drawtest::Bmp24(1, 1, {0xFFFFFF}));
  const std::string pack = Scratch("p.pak");
  Result r = Vupack("images create " + pack + " " + Folder());
  // A skipped file gives status 1 even though the pack is written, so the bytes are still compared
  // below.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("skipping " + Folder() + "/" + longFile), std::string::npos) << r.output;
  EXPECT_EQ(vutest::ReadFile(pack), EngineBytes());

  // An empty folder is refused and writes no pack.
  const std::string empty = Scratch("empty");
  std::filesystem::create_directory(empty);
  const std::string none = Scratch("none.pak");
  r = Vupack("images create " + none + " " + empty);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(r.output, "vupack: no .bmp files in " + empty + "\n");
  EXPECT_FALSE(std::filesystem::exists(none));
  EXPECT_FALSE(std::filesystem::exists(none + ".part"));

  // Intact entries the engine cannot load: a side over 8192 pixels, a name over 30 bytes.
  const auto entry = [](int w, int h, const std::string& name) {
    // Sides are two bytes each, low byte first: 8193 is 0x2001 and is stored as 01 20. The pixel
    // bytes match the sides, so the entry counts as intact and only the engine's limits can refuse
    // it.
    std::string e;
    e += static_cast<char>(w & 0xFF);
    e += static_cast<char>(w >> 8);
    e += static_cast<char>(h & 0xFF);
    e += static_cast<char>(h >> 8);
    return e + name + std::string(1, '\0') + std::string(static_cast<size_t>(w) * h * 2, '\x11');
  };
  // Each case is one past a limit: 8193 against 8192 for either side, 31 bytes against 30 for the
  // name.
  const struct {
    int w, h;
    std::string name;
    const char* why;
  } cases[] = {
      {8193, 1, "WIDE.BMP", "the engine makes no picture of 8193 x 1 pixels"},
      {1, 8193, "TALL.BMP", "the engine makes no picture of 1 x 8193 pixels"},
      {2, 2, std::string(31, 'N'), "its name is longer than 30 bytes"},
  };
  const std::string bad = Scratch("bad.pak");
  for (const auto& c : cases) {
    // The good entry takes 4 + 7 + 8 = 19 bytes, so the message must point at the second entry.
    vutest::WriteFile(bad, entry(2, 2, "OK.BMP") + entry(c.w, c.h, c.name));
    r = Vupack("images verify " + bad);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.output,
              "vupack: " + bad + ": entry at offset 19 cannot be loaded: " + c.why + "\n");
  }
  // Extract allocates no picture the engine would not make.
  vutest::WriteFile(bad, entry(8193, 1, "WIDE.BMP"));
  r = Vupack("images extract " + bad + " wide.bmp " + Scratch("wide.bmp"));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("8193 x 1"), std::string::npos) << r.output;
  // The size is refused before the output file is opened, so none may be left behind.
  EXPECT_FALSE(std::filesystem::exists(Scratch("wide.bmp")));
  // A side of exactly 8192 is still allowed, by verify and by extract.
  vutest::WriteFile(bad, entry(8192, 2, "EDGE.BMP"));
  EXPECT_EQ(Vupack("images verify " + bad).status, 0);
  EXPECT_EQ(Vupack("images extract " + bad + " edge.bmp " + Scratch("edge.bmp")).status, 0);
}

// Asked to read a pack of the other kind, the tool names the kind it found.
TEST_F(VupackImagesTest, ASoundPackIsNamedAsOne) {
  const std::string sounds = std::string(VU_SOURCE_DIR) + "/fuzz/corpus/sound_pack/two_entries.pak";
  for (const char* command : {"list", "verify"}) {
    const Result r = Vupack(std::string("images ") + command + " " + sounds);
    EXPECT_EQ(r.status, 1) << r.output;
    // Comparing the whole output shows that no damage message for a misread image entry is printed
    // as well.
    EXPECT_EQ(r.output, "vupack: " + sounds +
                            " is a sound pack, not an image pack; try 'vupack sounds " + command +
                            " ...'\n");
  }
}

TEST_F(VupackImagesTest, BadUseExitsWithTwo) {
  // In turn: no command, a kind alone, a missing folder, a missing pack, an unknown command and an
  // unknown option. Status 2 marks a wrong command line, 1 a file that fails.
  for (const char* args :
       {"", "images", "images create only-one", "images list", "images frob x", "--bogus"}) {
    const Result r = Vupack(args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.output;
    EXPECT_EQ(r.output.rfind("vupack: ", 0), 0u) << args << ": " << r.output;
  }
  const Result help = Vupack("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("images"), std::string::npos) << help.output;
}

}  // namespace
