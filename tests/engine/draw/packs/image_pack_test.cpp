// Image packs: the converter's entries and pixel words, loading by name in any case, swapping
// into an existing object and the reload after a surface loss, the refusals and their boxes,
// and damaged packs (long names, pictures larger than the file).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "draw/packs/image_pack_format.h"
#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::Utf8;
using vuDraw::state;

// A folder of pictures and a pack beside the test program, both removed when done.
class PackFiles {
 public:
  PackFiles()
      : folder_("vp" + std::to_string(getpid()) + "f"),
        pack_("vp" + std::to_string(getpid()) + ".pak"),
        exeDir_(vuSystem::GetDirectory(0)) {
    std::filesystem::create_directory(exeDir_ + folder_);
  }
  ~PackFiles() {
    std::filesystem::remove_all(exeDir_ + folder_);
    std::remove((exeDir_ + pack_).c_str());
  }
  void Add(const std::string& file, const std::string& bytes) const {
    vutest::WriteFile(exeDir_ + folder_ + "/" + file, bytes);
  }
  void Remove(const std::string& file) const {
    std::remove((exeDir_ + folder_ + "/" + file).c_str());
  }
  void WritePack(const std::string& bytes) const { vutest::WriteFile(exeDir_ + pack_, bytes); }
  std::string Bytes() const { return vutest::ReadFile(exeDir_ + pack_); }
  bool PackExists() const { return std::filesystem::exists(exeDir_ + pack_); }
  // Names the pack for the loaders, as a program does with MakeExePath.
  void Select() const { vuSystem::MakeExePath(pack_.c_str()); }
  const char* folder() const { return folder_.c_str(); }
  const char* pack() const { return pack_.c_str(); }
  std::string InFolder(const std::string& file) const { return folder_ + "/" + file; }

 private:
  std::string folder_, pack_, exeDir_;
};

// A picture of one colour (0x00RRGGBB).
std::string Plain(int width, int height, uint32_t rgb) {
  return drawtest::Bmp24(width, height,
                         std::vector<uint32_t>(static_cast<size_t>(width) * height, rgb));
}

uint16_t U16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

class PackTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16);
    vuHeadless::SetDesktopBits(32);
  }
  // The last error box, as the player reads it.
  static std::string Box() { return vuHeadless::LastDialogText(); }
  PackFiles files_;
};

TEST_F(PackTest, ConvertWritesOneEntryPerBitmapInNameOrder) {
  files_.Add("ship.bmp", Plain(32, 16, 0x123456));
  files_.Add("BOSS.BMP", Plain(64, 64, 0xFFFFFF));
  files_.Add("notes.txt", "not a picture");
  std::filesystem::create_directory(vuSystem::GetDirectory(0) + files_.InFolder("dir.bmp"));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);

  const std::string bytes = files_.Bytes();
  ASSERT_EQ(bytes.size(), (4 + 9 + 8192u) + (4 + 9 + 1024u));
  // BOSS.BMP sorts before ship.bmp; both are stored in upper case.
  EXPECT_EQ(U16(bytes, 0), 64);
  EXPECT_EQ(U16(bytes, 2), 64);
  EXPECT_EQ(bytes.substr(4, 9), std::string("BOSS.BMP", 9));
  EXPECT_EQ(U16(bytes, 13), 0x7FFF);
  const size_t ship = 4 + 9 + 8192;
  EXPECT_EQ(U16(bytes, ship), 32);
  EXPECT_EQ(U16(bytes, ship + 2), 16);
  EXPECT_EQ(bytes.substr(ship + 4, 9), std::string("SHIP.BMP", 9));
  EXPECT_EQ(U16(bytes, ship + 13), (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | 0x56 >> 3);
  EXPECT_EQ(state.drawObjects[4].name[0], '\0') << "the converter keeps no object";

  // Converting again after deleting gives the same file; without deleting it appends.
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  EXPECT_EQ(files_.Bytes(), bytes);
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 0), 1);
  EXPECT_EQ(files_.Bytes(), bytes + bytes);
}

TEST_F(PackTest, ConvertOfAFolderWithoutBitmapsSucceedsWithNothingWritten) {
  EXPECT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  EXPECT_EQ(vuDraw::Convert(files_.pack(), "no-such-folder", 1), 1);
  EXPECT_FALSE(files_.PackExists());
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(PackTest, ConvertNeedsAFullColourDesktop) {
  files_.Add("a.bmp", Plain(1, 1, 0xFFFFFF));
  for (int bits : {8, 16}) {
    vuHeadless::SetDesktopBits(bits);
    EXPECT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 0) << bits;
    EXPECT_EQ(Box(), Utf8(u8"vuDraw::Convert : 画面をフルカラーにして下さい")) << bits;
    EXPECT_FALSE(files_.PackExists()) << bits;
  }
  vuHeadless::SetDesktopBits(32);
  EXPECT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  EXPECT_TRUE(files_.PackExists());
}

TEST_F(PackTest, LoadPackFindsNamesInAnyCase) {
  files_.Add("SHIP.BMP", Plain(32, 16, 0xFF0000));
  files_.Add("BOSS.BMP", Plain(64, 64, 0x0000FF));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Select();
  vuDraw::SetDefaultColorKey(0x00FF00FF);
  const int h = vuDraw::LoadPack("ship.bmp", 1);
  ASSERT_EQ(h, 4);
  const vuDraw::DrawObject& o = state.drawObjects[h];
  EXPECT_STREQ(o.name, "SHIP.BMP");
  EXPECT_EQ(o.width, 32);
  EXPECT_EQ(o.height, 16);
  EXPECT_EQ(o.fromPack, 1);
  EXPECT_EQ(o.memoryKind, 2);
  EXPECT_EQ(o.colorKey, 0x00FF00FF);
  EXPECT_EQ(o.surface->colorKey, 0xF81F);
  EXPECT_EQ(drawtest::ObjectPixel(h, 31, 15), 0xF800);
  EXPECT_EQ(state.drawObjects[5].name[0], '\0') << "the staging object is given back";
  EXPECT_EQ(vuDraw::LoadPack("Boss.Bmp", 2), 5);
  EXPECT_EQ(state.drawObjects[5].width, 64);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(PackTest, RefusalsShowTheirBoxes) {
  EXPECT_EQ(vuDraw::LoadPack("SHIP.BMP", 2), 0);  // no pack named yet
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadPack : パックファイル名が指定されていません"));
  const int blank = vuDraw::CreateObject(2, 2, 2);
  EXPECT_EQ(vuDraw::SwapPack("SHIP.BMP", blank, 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::SwapPack : パックファイル名が指定されていません"));

  files_.Add("SHIP.BMP", Plain(32, 16, 0xFF0000));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Select();
  EXPECT_EQ(vuDraw::LoadPack("NONE.BMP", 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadPack : BMPファイルを読み込めません"));
  EXPECT_EQ(vuDraw::LoadPack(std::string(31, 'A').c_str(), 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadPack : ファイル名またはリソース名が長すぎます"));
  EXPECT_EQ(state.drawObjects[blank + 1].name[0], '\0') << "no entry consumed";

  EXPECT_EQ(vuDraw::SwapPack("none.bmp", blank, 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::SwapPack : BMPファイルを読み込めません"));
  EXPECT_EQ(state.drawObjects[blank].width, 2) << "not found: the object keeps its image";
  EXPECT_TRUE(state.drawObjects[blank].surface);
  EXPECT_EQ(vuDraw::SwapPack("ship.bmp", vuDraw::kDrawObjectCount, 2), 0);
}

TEST_F(PackTest, SwapPackReplacesAnObjectsImage) {
  files_.Add("SHIP.BMP", Plain(32, 16, 0x00FF00));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Select();
  const int h = vuDraw::CreateObject(2, 2, 2);
  EXPECT_EQ(vuDraw::SwapPack("ship.bmp", h, 1), h);
  const vuDraw::DrawObject& o = state.drawObjects[h];
  EXPECT_STREQ(o.name, "SHIP.BMP");
  EXPECT_EQ(o.fromPack, 1);
  EXPECT_EQ(o.surface->width, 32);
  EXPECT_EQ(o.height, 16);
  EXPECT_EQ(drawtest::ObjectPixel(h, 5, 5), 0x07C0);
}

// Each colour's pack word, and the pixel it becomes in either display layout. Near-black
// stays visible against the default black key; only pure black is transparent.
class PackPixelTest : public PackTest,
                      public ::testing::WithParamInterface<vuPlatform::PixelFormat> {};

TEST_P(PackPixelTest, WordsAndPixels) {
  struct Case {
    uint32_t rgb;
    uint16_t word, pixel565, pixel555;
  } cases[] = {
      {0x000000, 0x0000, 0x0000, 0x0000}, {0x010203, 0x0001, 0x0001, 0x0001},
      {0x070707, 0x0001, 0x0001, 0x0001}, {0x080808, 0x0421, 0x0841, 0x0421},
      {0xFFFFFF, 0x7FFF, 0xFFDF, 0x7FFF}, {0xFF0000, 0x7C00, 0xF800, 0x7C00},
      {0x00FF00, 0x03E0, 0x07C0, 0x03E0}, {0x0000FF, 0x001F, 0x001F, 0x001F},
  };
  const int count = sizeof cases / sizeof cases[0];
  std::vector<uint32_t> row;
  for (const Case& c : cases) row.push_back(c.rgb);
  drawtest::StartScreen(16, 16, GetParam());
  vuHeadless::SetDesktopBits(32);
  files_.Add("row.bmp", drawtest::Bmp24(count, 1, row));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Select();
  const int h = vuDraw::LoadPack("ROW.BMP", 2);
  ASSERT_NE(h, 0);
  const std::string bytes = files_.Bytes();
  const bool is565 = !vuPlatform::IsRgb555(GetParam());
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(U16(bytes, 4 + 8 + 2 * i), cases[i].word) << std::hex << cases[i].rgb;
    EXPECT_EQ(drawtest::ObjectPixel(h, i, 0), is565 ? cases[i].pixel565 : cases[i].pixel555)
        << std::hex << cases[i].rgb;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PackPixelTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

// A screen-sized entry: rows of 1280 bytes from the top, drawn and saved as a screenshot of
// 58 + 1920 x 480 bytes whose colours are the pack's 5-bit fields times 8.
TEST_F(PackTest, AScreenSizedEntryReachesTheScreenshot) {
  drawtest::StartScreen(640, 480);
  vuHeadless::SetDesktopBits(32);
  std::vector<uint32_t> rgb(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      rgb[y * 640 + x] = static_cast<uint32_t>((x & 255) << 16 | (y & 255) << 8 | ((x + y) & 255));
  files_.Add("TITLE.BMP", drawtest::Bmp24(640, 480, rgb));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  const std::string bytes = files_.Bytes();
  ASSERT_EQ(bytes.size(), 4 + 10 + 640 * 480 * 2u);
  const size_t last = 14 + (479 * 640 + 639) * 2;
  EXPECT_EQ(U16(bytes, last), 15 << 10 | 27 << 5 | 11);  // (127, 223, 94) in 5 bits

  files_.Select();
  const int h = vuDraw::LoadPack("title.bmp", 2);
  ASSERT_NE(h, 0);
  vuDraw::Draw(0, 0, h, 0, 0, 640, 480);
  const std::string shot = "vp" + std::to_string(getpid()) + "shot.bmp";
  ASSERT_EQ(vuDraw::SaveScreenshot(shot.c_str(), 640, 480), 1);
  const std::string path = std::string(vuSystem::GetDirectory(0)) + shot;
  const std::string image = vutest::ReadFile(path);
  std::remove(path.c_str());
  ASSERT_EQ(image.size(), 58 + 1920 * 480u);
  auto bgr = [&](int x, int y) {  // bottom-up rows of 1920 bytes
    const size_t at = 58 + static_cast<size_t>(479 - y) * 1920 + x * 3;
    return std::string(image, at, 3);
  };
  EXPECT_EQ(bgr(0, 0), std::string(3, '\0'));                // pure black: the key, left out
  EXPECT_EQ(bgr(1, 0), std::string("\x08\0\0", 3));          // (1, 0, 1): near-black, stored as 1
  EXPECT_EQ(bgr(639, 479), std::string("\x58\xD8\x78", 3));  // 11, 27, 15 times 8
}

TEST_F(PackTest, PackImagesComeBackFromThePackAfterASurfaceLoss) {
  files_.Add("BOSS.BMP", Plain(64, 64, 0x3366CC));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Remove("BOSS.BMP");  // only the pack holds the picture now
  files_.Select();
  const int h = vuDraw::LoadPack("boss.bmp", 2);
  ASSERT_NE(h, 0);
  const vuDraw::PixelBlock loaded = vuDraw::ObjectSurface(h)->pixels;
  vuDraw::SetDefaultColorKey(0x00123456);
  vuDraw::ObjectSurface(h)->lost = true;
  drawtest::FillSurface(*vuDraw::ObjectSurface(h), 0x7777);

  vuDraw::Draw(0, 0, h, 0, 0, 16, 16);  // meets the loss and starts the recovery

  EXPECT_EQ(vuHeadless::DialogCount(), 0);
  EXPECT_EQ(vuDraw::ObjectSurface(h)->pixels, loaded);
  EXPECT_STREQ(state.drawObjects[h].name, "BOSS.BMP");
  EXPECT_EQ(state.drawObjects[h].fromPack, 1);
  EXPECT_EQ(state.defaultColorKey, 0) << "the reloaded object's own key";
}

// The English line beside each box names the picture or pack, where it was looked for and why
// it did not serve.
TEST_F(PackTest, TheEnglishLinesNameTheFileThePathsAndTheReason) {
  const std::string dir = vuSystem::GetDirectory(0);
  const std::string gone = "p" + std::to_string(getpid()) + "gone.bmp";
  testing::internal::CaptureStderr();
  vuDraw::LoadObject(gone.c_str(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuDraw::LoadObject: cannot read '" + gone + "' (looked in " + dir + gone +
                " and the built-in pictures): No such file or directory\n");
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));

  const std::string junk = "p" + std::to_string(getpid()) + "junk.bmp";
  vutest::WriteFile(dir + junk, "not a picture");
  testing::internal::CaptureStderr();
  vuDraw::LoadObject(junk.c_str(), 2);
  std::remove((dir + junk).c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuDraw::LoadObject: cannot read '" + junk + "': " + dir + junk +
                " is no BMP picture the engine reads, and no built-in picture has that name\n");

  testing::internal::CaptureStderr();
  vuDraw::LoadPack("SHIP.BMP", 2);  // no pack named yet
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuDraw::LoadPack: no pack file was named (MakeExePath) before asking for "
            "'SHIP.BMP'\n");
  files_.Add("SHIP.BMP", Plain(8, 8, 0xFF0000));
  ASSERT_EQ(vuDraw::Convert(files_.pack(), files_.folder(), 1), 1);
  files_.Select();
  testing::internal::CaptureStderr();
  vuDraw::LoadPack("none.bmp", 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuDraw::LoadPack: cannot read 'NONE.BMP' from the pack " + dir + files_.pack() +
                ": no entry of that name (or no image pack)\n");
}

TEST_F(PackTest, AppendToPackAddsOneEntryUnderTheUpperCaseFileName) {
  files_.Add("tiny.bmp", drawtest::Bmp24(2, 1, {0x010203, 0xFFFFFF}));
  vuDraw::AppendToPack(files_.pack(), files_.InFolder("tiny.bmp").c_str());
  const std::string entry("\x02\x00\x01\x00TINY.BMP\0\x01\x00\xFF\x7F", 17);
  EXPECT_EQ(files_.Bytes(), entry);
  vuDraw::AppendToPack(files_.pack(), files_.InFolder("tiny.bmp").c_str());
  EXPECT_EQ(files_.Bytes(), entry + entry);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);

  vuDraw::AppendToPack(files_.pack(), files_.InFolder("none.bmp").c_str());
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));
  EXPECT_EQ(files_.Bytes(), entry + entry) << "nothing appended";
}

// Damaged packs: a name longer than the reader holds is stepped over; a name cut off by the
// end of the file ends the search; pixels that run past the end are refused before any object
// is made for them; an empty picture leaves no entry behind.
TEST_F(PackTest, DamagedPacksAreReadSafely) {
  const std::string longName =
      std::string("\x01\x00\x01\x00", 4) + std::string(200, 'A') + std::string("\0\x00\x7C", 3);
  const std::string red = std::string(
      "\x01\x00\x01\x00"
      "A.BMP\0"
      "\x00\x7C",
      12);
  files_.WritePack(longName + red);
  files_.Select();
  const int h = vuDraw::LoadPack("a.bmp", 2);
  ASSERT_EQ(h, 4);
  EXPECT_EQ(drawtest::ObjectPixel(h, 0, 0), 0xF800);
  EXPECT_EQ(vuDraw::LoadPack(std::string(30, 'A').c_str(), 2), 0);  // never matches a long name

  files_.WritePack(red + std::string("\x01\x00\x01\x00"
                                     "CUT",
                                     7));
  EXPECT_EQ(vuDraw::LoadPack("CUT", 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadPack : BMPファイルを読み込めません"));

  files_.WritePack(std::string("\xE8\x03\xE8\x03"
                               "BIG.BMP\0",
                               12) +
                   std::string(10, '\x11') + red);
  EXPECT_EQ(vuDraw::LoadPack("big.bmp", 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::LoadPack : BMPファイルを読み込めません"));
  EXPECT_EQ(state.drawObjects[5].name[0], '\0') << "nothing made for a picture the file lacks";
  EXPECT_EQ(vuDraw::SwapPack("BIG.BMP", h, 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::SwapPack : BMPファイルを読み込めません"));
  EXPECT_EQ(state.drawObjects[h].width, 1) << "the object keeps its image";

  // An entry no surface can have fails in CreateObject, which gives its entry back.
  files_.WritePack(std::string("\x00\x00\x05\x00"
                               "ZERO.BMP\0",
                               13) +
                   red);
  EXPECT_EQ(vuDraw::LoadPack("zero.bmp", 2), 0);
  EXPECT_EQ(Box(), Utf8(u8"vuDraw::CreateObject : スプライトを作成できません"));
  EXPECT_EQ(state.drawObjects[5].name[0], '\0') << "no dead entry is left";
}

TEST(PackNames, UpperCaseLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(vuDraw::PackNameUpper("ship.bmp"), "SHIP.BMP");
  // 0x83 0x61 is one double-byte character whose second byte reads as 'a'.
  EXPECT_EQ(vuDraw::PackNameUpper("\x83\x61x.bmp"), "\x83\x61X.BMP");
  EXPECT_EQ(vuDraw::PackEntryName("pics/sub/boss.bmp"), "BOSS.BMP");
  EXPECT_EQ(vuDraw::PackNameUpper(nullptr), "");
}

}  // namespace
