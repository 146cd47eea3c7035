// Error boxes, notices, questions and the debug log: texts, titles, beeps, the sticky flag,
// answers, the cursor while a box is open, cutting over-long texts, and appending to the log.
#include <sys/stat.h>
#include <unistd.h>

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

// Beside every box, one line in English on standard error; the box keeps its documented text.
TEST_F(ErrorTest, EveryBoxHasAnEnglishLineBesideIt) {
  struct Case {
    const char* source;
    const char* message;
    const char* cause;  // nullptr: ReportError's own words
    std::string line;
  } cases[] = {
      {"vuDraw::LoadObject", "BMPファイルを読み込めません", nullptr,
       "vu: vuDraw::LoadObject: cannot read the BMP picture\n"},
      {"vuSystem::SetWait", "ウェイトNoが範囲外です", nullptr,
       "vu: vuSystem::SetWait: the wait slot number is outside 1..10\n"},
      {"vuSound::LoadObject", "WAVEリソースが見つかりません",
       "cannot read 'a.wav' (looked in /x/a.wav and the built-in sounds): No such file or "
       "directory",
       "vu: vuSound::LoadObject: cannot read 'a.wav' (looked in /x/a.wav and the built-in sounds): "
       "No such file or directory\n"},
      // A game's own message is said as it is.
      {"Game::Load", "ステージがありません", nullptr,
       "vu: Game::Load: " + Utf8(u8"ステージがありません") + "\n"},
      {nullptr, nullptr, nullptr, "vu: error: failed\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    if (c.cause)
      vuSystem::ReportErrorBecause(c.source, c.message, c.cause);
    else
      vuSystem::ReportError(c.source, c.message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  EXPECT_EQ(vuHeadless::DialogCount(), 5);
  EXPECT_EQ(vuHeadless::LastDialogText(), " : ");
  vuSystem::ReportErrorBecause("vuSound::LoadObject", "WAVEリソースが見つかりません", "why");
  EXPECT_EQ(vuHeadless::LastDialogText(),
            Utf8(u8"vuSound::LoadObject : WAVEリソースが見つかりません"));
  EXPECT_EQ(vuSystem::ErrorRaised(), 1);
}

// The debug log gets the line too once the program keeps one; none is started for it.
TEST_F(ErrorTest, TheEnglishLineGoesToADebugLogThatExists) {
  testing::internal::CaptureStderr();
  vuSystem::ReportError("vuSystem::InitWait", "ウェイトNoが範囲外です");
  EXPECT_NE(access("DEBUG.TXT", F_OK), 0) << "a log was started";
  vuSystem::Log("started");
  vuSystem::ReportError("vuSystem::InitWait", "ウェイトNoが範囲外です");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(vutest::ReadFile("DEBUG.TXT"),
            "started\nvu: vuSystem::InitWait: the wait slot number is outside 1..10\n");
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
