// The window-mode check before a windowed run: the decision table row by row, the colour names
// in the warning for each depth, and the remembered choice.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

// A u8 literal is an array of char8_t, from which std::string cannot be built; the cast keeps the
// UTF-8 bytes as they are, so expected texts can be joined with + and compared with the dialog's.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One file per test process: ctest runs the cases side by side, and each set-up and tear-down
// removes the file.
const std::string kRememberedName = "display_check_test_" + std::to_string(getpid()) + ".dat";
// Points into kRememberedName's buffer, so that string must be defined first and stay unchanged.
const char* const kRemembered = kRememberedName.c_str();

class DisplayCheckTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The result is ignored: usually there is no file to remove, and that is no failure.
    std::remove(vuSystem::MakeExePath(kRemembered));
  }
  void TearDown() override { std::remove(vuSystem::MakeExePath(kRemembered)); }
  // A windowed run drawing with bits on a desktop of desktopBits.
  static void Windowed(int bits, int desktopBits) {
    vuDraw::state.displayBits = bits;
    vuHeadless::SetDesktopBits(desktopBits);
    // Clears the flag on each call, so a test that wants full screen must set it afterwards.
    state.fullScreen = 0;
  }
};

TEST_F(DisplayCheckTest, IsWindowedFollowsTheFullScreenFlag) {
  state.fullScreen = 1;
  EXPECT_EQ(vuSystem::IsWindowed(), 0);
  state.fullScreen = 0;
  EXPECT_EQ(vuSystem::IsWindowed(), 1);
}

TEST_F(DisplayCheckTest, RowsThatPassShowNothing) {
  const struct {
    int bits, fullScreen, desktop;
    const char* file;
  } cases[] = {
      {15, 0, 8, "x.dat"},  // a depth the check does not know
      {0, 0, 8, "*"},       {16, 1, 8, ""},  // full screen
      {32, 1, 4, "*"},      {16, 0, 16, ""},  // exactly enough
      {16, 0, 32, "*"},     {8, 0, 8, "x.dat"},
  };
  for (const auto& c : cases) {
    Windowed(c.bits, c.desktop);
    // Must follow Windowed, which has just cleared the flag; otherwise the row of 16 bits on 8
    // would run windowed and bring up the warning.
    state.fullScreen = c.fullScreen;
    EXPECT_EQ(vuSystem::CheckDisplayMode(c.file), 1) << c.bits << " on " << c.desktop;
    // The engine is not reset between rows, so this also says that no earlier row opened a dialog.
    EXPECT_EQ(vuHeadless::DialogCount(), 0) << c.bits << " on " << c.desktop;
    EXPECT_EQ(state.shutdownDone, 0);
  }
}

TEST_F(DisplayCheckTest, TheWarningNamesTheDesktopsColoursAndTheOnesNeeded) {
  // fewer follows from the desktop's depth and needed from the game's: 4 bits give 2^4 = 16
  // colours, 16 give 65536. 24 bits give 16777216, written as 1670万, and 32 bits share that name.
  const struct {
    int bits, desktop;
    const char8_t* fewer;
    const char8_t* needed;
  } cases[] = {{16, 8, u8"256", u8"65536"},
               {24, 16, u8"65536", u8"1670万"},
               {32, 16, u8"65536", u8"1670万"},
               {8, 4, u8"16", u8"256"}};
  for (const auto& c : cases) {
    // Each row expects one dialog and its own shutdown, so nothing may carry over from the row
    // before.
    vutest::ResetEngine();
    Windowed(c.bits, c.desktop);
    EXPECT_EQ(vuSystem::CheckDisplayMode(""), 0);
    EXPECT_EQ(vuHeadless::DialogCount(), 1) << "the warning alone, no question";
    EXPECT_EQ(vuHeadless::LastDialogText(),
              Utf8(u8"　ウィンドウ状態で実行しようとしていますが、画面が") + Utf8(c.fewer) +
                  Utf8(u8"色以下に設定されています。\n正しく動作させるには、") +
                  Utf8(c.needed) +
                  Utf8(u8"色以上に設定するか、フルスクリーンで実行させて下さい。\r\n"));
    EXPECT_EQ(state.shutdownDone, 1) << "no offer: the program ends";
    EXPECT_EQ(state.fullScreen, 0);
  }
}

TEST_F(DisplayCheckTest, TheOfferForThisRunSwitchesOrEnds) {
  for (bool yes : {true, false}) {
    vutest::ResetEngine();
    Windowed(16, 8);
    vuHeadless::SetAnswer(yes);
    EXPECT_EQ(vuSystem::CheckDisplayMode("*"), yes ? 1 : 0);
    // The warning, then the question; LastDialogText therefore holds the question alone.
    EXPECT_EQ(vuHeadless::DialogCount(), 2);
    EXPECT_EQ(vuHeadless::LastDialogText(), Utf8(u8"フルスクリーンに切り換えますか？\r\n"));
    EXPECT_EQ(state.fullScreen, yes ? 1 : 0);
    EXPECT_EQ(state.shutdownDone, yes ? 0 : 1);
    EXPECT_EQ(vuSystem::ReadInt("*"), 0) << "nothing is remembered";
  }
}

TEST_F(DisplayCheckTest, TheOfferToRememberWritesOneIntoTheFileOnYes) {
  // No comes first: a yes leaves 1 in the file and nothing in the loop removes it, so a no after
  // it would not read the expected 0.
  for (bool yes : {false, true}) {
    vutest::ResetEngine();
    Windowed(32, 16);
    vuHeadless::SetAnswer(yes);
    EXPECT_EQ(vuSystem::CheckDisplayMode(kRemembered), yes ? 1 : 0);
    EXPECT_EQ(vuHeadless::DialogCount(), 2);
    EXPECT_EQ(vuHeadless::LastDialogText(), Utf8(u8"フルスクリーンに設定し直しますか？\r\n"));
    EXPECT_EQ(vuSystem::ReadInt(kRemembered), yes ? 1 : 0);
    EXPECT_EQ(state.fullScreen, yes ? 1 : 0);
    EXPECT_EQ(state.shutdownDone, yes ? 0 : 1);
  }
}

}  // namespace
