// Fonts: the layout figures that come from the font (cell sizes, bold, full and half widths),
// the font record kept from call to call, the face list, and a machine without usable fonts.
#include <cstring>
#include <string>

#include "engine/draw/draw_fixture.h"
#include "platform/font.h"

namespace {

using vuDraw::state;

// Each test opens its own font. TearDown makes fonts available again, because one test switches
// them off and whatever runs after it needs them.
class TextFontTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
  }
  void TearDown() override { vuPlatform::SetFontsUnavailable(false); }

  // The advance cell of one character in the open font, as a laid-out block measures it.
  static vuPlatform::Rect Cell(const char* character) {
    // Preparing lays the character out without drawing it, so a font must be open. The limits of
    // 10000 keep it from wrapping, style 0 adds no shadow or thickening pixels, and entry 1 is the
    // character itself.
    vuDraw::PrepareTextBlock(0, 0, 10000, 10000, character, 0);
    return state.textBoxes[1];
  }
  static int Width(const char* character) {
    const vuPlatform::Rect r = Cell(character);
    return r.right - r.left;
  }
};

TEST_F(TextFontTest, CellHeightIsTheRequestedHeightForBothFaces) {
  for (int face = 0; face <= 1; ++face) {
    // Reset for each face, so widths must grow strictly from one height to the next within a face.
    int previousWidth = 0;
    for (int height : {12, 16, 24, 32, 48}) {
      SCOPED_TRACE(testing::Message() << "face " << face << " height " << height);
      vuDraw::CreateFont(face, height, 0, 0, 0, 0);
      EXPECT_EQ(vuDraw::MeasureTextRect(0, 0, 640, 480, "Ag"), height);
      const vuPlatform::Rect cell = Cell("漢");
      EXPECT_EQ(cell.bottom - cell.top, height);
      EXPECT_GT(cell.right - cell.left, previousWidth);
      previousWidth = cell.right - cell.left;
      vuDraw::DeleteFont();
    }
  }
}

TEST_F(TextFontTest, BoldCharactersAreOnePixelWider) {
  for (const char* c : {"A", "0", "あ"}) {
    vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
    const int regular = Width(c);
    vuDraw::CreateFont(1, 16, 0, 1, 0, 0);
    EXPECT_EQ(Width(c), regular + 1) << c;
  }
}

TEST_F(TextFontTest, FullWidthIsTwiceHalfWidthInTheGothicFace) {
  for (int height : {12, 16, 24}) {
    vuDraw::CreateFont(1, height, 0, 0, 0, 0);
    const int half = Width("A");
    EXPECT_EQ(half, height / 2);
    for (const char* full : {"あ", "漢", "Ａ", "。"}) EXPECT_EQ(Width(full), 2 * half) << full;
    EXPECT_EQ(Width("ｱ"), half);  // half-width katakana, one byte
  }
}

TEST_F(TextFontTest, CreateFontWritesTheDocumentedFields) {
  struct Case {
    int weight, italic, underline, angle;
    int32_t lfWeight;
    uint8_t lfItalic, lfUnderline;
  } cases[] = {
      {0, 0, 0, 0, 400, 0, 0},
      {1, 1, 1, 90, 700, 1, 1},
      {2, 0x1FF, 0x102, -45, 0, 0xFF, 0x02},
  };
  // Weight numbers 0, 1 and 2 map to 400, 700 and 0. The angle is stored times ten, so -45 becomes
  // -450, and italic and underline keep only their low byte, so 0x1FF is stored as 0xFF and 0x102
  // as 0x02. CreateFont takes the angle before the weight, unlike the order in Case.
  for (const Case& c : cases) {
    vuDraw::CreateFont(1, 20, c.angle, c.weight, c.italic, c.underline);
    const vuDraw::LogFont& d = state.fontDesc;
    EXPECT_EQ(d.lfHeight, 20);
    EXPECT_EQ(state.fontHeight, 20);
    EXPECT_EQ(d.lfEscapement, c.angle * 10);
    EXPECT_EQ(d.lfWeight, c.lfWeight);
    EXPECT_EQ(d.lfItalic, c.lfItalic);
    EXPECT_EQ(d.lfUnderline, c.lfUnderline);
    EXPECT_EQ(d.lfCharSet, 128);
    EXPECT_EQ(d.lfOrientation, 0);
    EXPECT_EQ(d.lfStrikeOut | d.lfOutPrecision | d.lfQuality | d.lfPitchAndFamily, 0);
    EXPECT_STREQ(d.lfFaceName, "標準ゴシック");
    vuDraw::DeleteFont();
  }
}

TEST_F(TextFontTest, OtherFaceNumbersKeepThePreviousFaceName) {
  vuDraw::CreateFont(2, 16, 0, 0, 0, 0);
  EXPECT_STREQ(state.fontDesc.lfFaceName, "");  // never set: the system chooses
  EXPECT_NE(state.fontHandle, 0);
  // Face 7 sets no name, so the one written by face 0 stays in the record, while the height still
  // changes to 12.
  vuDraw::CreateFont(0, 16, 0, 0, 0, 0);
  vuDraw::CreateFont(7, 12, 0, 0, 0, 0);
  EXPECT_STREQ(state.fontDesc.lfFaceName, "標準明朝");
  EXPECT_EQ(state.fontDesc.lfHeight, 12);
}

TEST_F(TextFontTest, CreateFontByNameTakesTheCharacterSetFromTheFaceList) {
  // A row is written by hand with character set 0, so that the result can be told from 128, which
  // a name not in the list gets.
  std::strcpy(state.faceList[3].faceName, "Latin Face");
  state.faceList[3].charSet = 0;
  vuDraw::CreateFontByName("Latin Face", 16, 0, 0, 0, 0);
  EXPECT_STREQ(state.fontDesc.lfFaceName, "Latin Face");
  EXPECT_EQ(state.fontDesc.lfCharSet, 0);
  vuDraw::CreateFontByName("Not A Listed Face", 16, 0, 0, 0, 0);
  EXPECT_EQ(state.fontDesc.lfCharSet, 128);
  EXPECT_NE(state.fontHandle, 0);  // fontconfig still finds a face for it
}

TEST_F(TextFontTest, ALongFaceNameIsCutAtACharacterWithinTheRecord) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ漢字かなカナ";  // 26 + 12 bytes
  vuDraw::CreateFontByName(name.c_str(), 16, 0, 0, 0, 0);
  // The record holds 32 bytes with the terminator. The 26 letters and two 2-byte characters take
  // 30; a third would fill bytes 30 and 31 and leave no room for the terminator, so the name ends
  // at 30 instead of in mid-character.
  EXPECT_EQ(std::string(state.fontDesc.lfFaceName), name.substr(0, 30));
  EXPECT_EQ(state.fontDesc.lfFaceName[31], '\0');
}

TEST_F(TextFontTest, SmoothFontsAreTwiceTheSize) {
  vuDraw::CreateSmoothFont(0, 12);
  EXPECT_EQ(state.fontHeight, 24);
  EXPECT_EQ(state.fontDesc.lfHeight, 24);
  EXPECT_EQ(state.fontDesc.lfWeight, 400);
  EXPECT_EQ(state.textDC.target, 3);
  vuDraw::DeleteSmoothFont();
  EXPECT_EQ(state.textDC.held, 0);
}

TEST_F(TextFontTest, InitFontsListsTheInstalledFaces) {
  EXPECT_EQ(state.blitAfterCompose, 1);
  ASSERT_GT(state.faceCount, 0);
  EXPECT_LE(state.faceCount, vuDraw::kFaceListSize);
  // The list is read as engine start-up left it. The test needs IPAGothic installed; without it
  // this stays -1, and the assertion stops the test before that is used as an index.
  int gothic = -1;
  for (int i = 0; i < state.faceCount; ++i) {
    EXPECT_LT(std::strlen(state.faceList[i].faceName), 32u);
    if (std::strcmp(state.faceList[i].faceName, "IPAGothic") == 0) gothic = i;
  }
  ASSERT_GE(gothic, 0);
  EXPECT_EQ(state.faceList[gothic].charSet, 128);
}

TEST_F(TextFontTest, WithoutFontsTextDrawsNothingAndSaysWhyOnce) {
  vuPlatform::SetFontsUnavailable(true);
  vuDraw::InitFonts();
  EXPECT_EQ(state.faceCount, 0);
  // The fill is not 0, so that even text drawn in black would change the picture.
  drawtest::FillSurface(drawtest::Back(), 0x1234);
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  // Capture starts after InitFonts, so the one line counted at the end has to come from the font
  // and text calls below, however many of them find no font.
  testing::internal::CaptureStderr();
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0x800000, 0);
  vuDraw::PutText(10, 10, "SCORE 100");
  vuDraw::PutTextRect(0, 0, 640, 480, "折り返し", 0);
  EXPECT_EQ(vuDraw::MeasureTextRect(0, 0, 640, 480, "ABC"), 0);
  vuDraw::PutTextBlock(0, 0, 640, 480, "ブロック\nblock", 0x100);
  vuDraw::DeleteFont();
  vuDraw::CreateSmoothFont(1, 16);
  vuDraw::PutSmoothTextBlock(0, 0, 640, 480, "なめらか", 0);
  vuDraw::DeleteSmoothFont();
  vuDraw::DebugText(0, 0, "debug");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(drawtest::Back().pixels, before);
  EXPECT_NE(err.find("no usable font"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
