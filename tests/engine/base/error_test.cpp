// Error boxes, notices, questions and the debug log: texts, titles, beeps, the sticky flag,
// answers, the cursor while a box is open, cutting over-long texts, and appending to the log.
#include <sys/stat.h>

#include <string>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class ErrorTest : public vutest::EngineTest {
 protected:
  void TearDown() override { vuHeadless::SetDialogCallback(nullptr); }
};

TEST_F(ErrorTest, AnErrorShowsOneBoxWithABeepAndRaisesTheFlag) {
  EXPECT_EQ(vuSystem::ErrorRaised(), 0);
  EXPECT_EQ(vuSystem::ReportError("vuDraw::LoadObject", "BMPファイルを読み込めません", 7), 0);
  EXPECT_EQ(vuHeadless::DialogCount(), 1);
  EXPECT_EQ(vuHeadless::BeepCount(), 1);
  EXPECT_EQ(vuHeadless::LastDialogTitle(), Utf8(u8"エラー発生"));
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuDraw::LoadObject : BMPファイルを読み込めません"));
  EXPECT_EQ(vuSystem::ErrorRaised(), 1);
  EXPECT_EQ(vuDraw::state.errorRaised, 1);

  // The flag stays set and the next report still works.
  vuSystem::ReportError("vuSound::Play", "x");
  EXPECT_EQ(vuHeadless::DialogCount(), 2);
  EXPECT_EQ(vuHeadless::BeepCount(), 2);
  EXPECT_EQ(vuSystem::ErrorRaised(), 1);
}

TEST_F(ErrorTest, TheBeepGoesThroughAnInstalledHandler) {
  static int tones = 0;
  tones = 0;
  vuSystem::SetBeepHandler([] { ++tones; });
  vuSystem::ReportError("a", "b");
  vuSystem::SetBeepHandler(nullptr);
  EXPECT_EQ(tones, 1);
  EXPECT_EQ(vuHeadless::BeepCount(), 0);
}

// Texts longer than the 256-byte buffers are cut to them, never in the middle of a two-byte
// character (which would turn into a replacement character or swallow the next byte).
TEST_F(ErrorTest, OverLongTextsAreCutAtACharacterBoundary) {
  std::string longSource(99, 's');
  std::string kana;  // 200 two-byte characters (CP932 "あ")
  for (int i = 0; i < 200; ++i) kana += "あ";
  ASSERT_EQ(kana.size(), 400u);

  // 99 + 3 + 153 kana bytes fill 255: the cut falls inside a character and takes it whole.
  vuSystem::ReportError(longSource.c_str(), kana.c_str());
  std::string expected = longSource + " : ";
  for (int i = 0; i < 76; ++i) expected += Utf8(u8"あ");
  EXPECT_EQ(vuHeadless::LastDialogText(), expected);

  // A notice keeps room for its line end: 253 bytes of text, cut to 252 here.
  vuSystem::Message("%s%s", "xy", kana.c_str());
  std::string notice = "xy";
  for (int i = 0; i < 125; ++i) notice += Utf8(u8"あ");
  EXPECT_EQ(vuHeadless::LastDialogText(), notice + "\r\n");
}

TEST_F(ErrorTest, MessageAndAskFormatTheirTextAndAnswer) {
  vuSystem::Message("点数 %d / %s", 1290, "ok");
  EXPECT_EQ(vuHeadless::LastDialogTitle(), Utf8(u8"メッセージ"));
  EXPECT_EQ(vuHeadless::LastDialogText(), Utf8(u8"点数 1290 / ok\r\n"));
  EXPECT_EQ(vuHeadless::BeepCount(), 0);

  vuHeadless::SetAnswer(true);
  EXPECT_EQ(vuSystem::Ask("続けますか %d", 2), 1);
  EXPECT_EQ(vuHeadless::LastDialogText(), Utf8(u8"続けますか 2\r\n"));
  vuHeadless::SetAnswer(false);
  EXPECT_EQ(vuSystem::Ask("続けますか"), 0);
  EXPECT_EQ(vuHeadless::DialogCount(), 3);
  EXPECT_EQ(vuSystem::ErrorRaised(), 0);
}

// While a notice is open the engine knows it and shows the cursor; the pointer-hiding message
// leaves it visible meanwhile.
TEST_F(ErrorTest, TheCursorIsShownWhileANoticeIsOpen) {
  static int openSeen = -1;
  static bool cursorSeen = false;
  static intptr_t setCursorResult = -1;
  state.cursorShown = 0;
  vuPlatform::ShowCursor(false);
  vuHeadless::SetDialogCallback([] {
    openSeen = state.messageBoxOpen;
    cursorSeen = vuHeadless::CursorShown();
    setCursorResult = vuSystem::WindowProc(vuPlatform::Message{vuPlatform::kMsgSetCursor, 0, 0});
  });
  vuSystem::Message("x");
  EXPECT_EQ(openSeen, 1);
  EXPECT_TRUE(cursorSeen);
  EXPECT_EQ(setCursorResult, 0);  // not hidden: default processing
  EXPECT_EQ(state.messageBoxOpen, 0);
  EXPECT_EQ(state.cursorShown, 1);
}

TEST_F(ErrorTest, CheckErrorShutsDownOnlyAfterAnError) {
  EXPECT_EQ(vuSystem::CheckError(), 0);
  EXPECT_EQ(state.shutdownDone, 0);
  vuSystem::ReportError("a", "b");
  EXPECT_EQ(vuSystem::CheckError(), 1);
  EXPECT_EQ(state.shutdownDone, 1);
  EXPECT_EQ(state.closeState, 2);
}

TEST_F(ErrorTest, LogAppendsOneLinePerCall) {
  vutest::WriteFile("DEBUG.TXT", "earlier\n");
  EXPECT_EQ(vuSystem::Log("frame %d", 12), 0);
  EXPECT_EQ(vuSystem::Log("%s=%.1f", "fps", 59.5), 0);
  EXPECT_EQ(vutest::ReadFile("DEBUG.TXT"), "earlier\nframe 12\nfps=59.5\n");
}

TEST_F(ErrorTest, LogLosesTheLineWhenTheFileCannotBeOpened) {
  ASSERT_EQ(mkdir("DEBUG.TXT", 0755), 0);  // a folder cannot be appended to
  EXPECT_EQ(vuSystem::Log("lost"), 0);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

}  // namespace
