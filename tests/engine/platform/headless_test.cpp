// The headless backend's controls: the virtual clock, the key table, the message queue, dialogs
// and the display format chosen from the environment.
#include "platform/headless/headless.h"

#include <cstdlib>

#include "platform/platform.h"
#include "support/vutest.h"

namespace {

using namespace vuPlatform;

class HeadlessTest : public ::testing::Test {
 protected:
  // Each test starts from a reset engine, so the clock reads 0 and keys, messages and dialog
  // counts do not carry over.
  void SetUp() override { vutest::ResetEngine(); }
};

TEST_F(HeadlessTest, TheClockMovesOnlyWhenToldAndWraps) {
  // Read twice to show that reading does not move the clock.
  EXPECT_EQ(Milliseconds(), 0u);
  EXPECT_EQ(Milliseconds(), 0u);
  vuHeadless::AdvanceClock(40);
  EXPECT_EQ(Milliseconds(), 40u);
  EXPECT_EQ(Nanoseconds(), 40000000u);
  // The millisecond count is 32 bits wide: two past 0xFFFFFFFF wraps through 0 to 1.
  vuHeadless::SetClock(0xFFFFFFFFu);
  vuHeadless::AdvanceClock(2);
  EXPECT_EQ(Milliseconds(), 1u);
}

TEST_F(HeadlessTest, KeysOutsideTheTableAreNeverDown) {
  vuHeadless::SetKey('X', true);
  // Keys beyond either end of the table are ignored when set and read as up, so callers need no
  // range check.
  vuHeadless::SetKey(300, true);
  vuHeadless::SetKey(-1, true);
  EXPECT_TRUE(KeyDown('X'));
  EXPECT_FALSE(KeyDown('Y'));
  EXPECT_FALSE(KeyDown(300));
  EXPECT_FALSE(KeyDown(-1));
  vuHeadless::ReleaseAllKeys();
  EXPECT_FALSE(KeyDown('X'));
}

TEST_F(HeadlessTest, MessagesComeOutInTheOrderTheyWentIn) {
  PostMessage(kMsgKeyDown, 'A', 1);
  PostMessage(kMsgKeyUp, 'A', 2);
  PostMessage(kMsgClose);
  EXPECT_EQ(vuHeadless::PendingMessages(), 3);
  Message m;
  uint32_t kinds[3] = {};
  // Taken by reference, so each pass stores its message's kind in the array. PeekMessage also
  // removes what it returns, which is why the fourth call finds nothing.
  for (uint32_t& kind : kinds) {
    ASSERT_TRUE(PeekMessage(&m));
    kind = m.kind;
  }
  EXPECT_EQ(kinds[0], static_cast<uint32_t>(kMsgKeyDown));
  EXPECT_EQ(kinds[1], static_cast<uint32_t>(kMsgKeyUp));
  EXPECT_EQ(kinds[2], static_cast<uint32_t>(kMsgClose));
  EXPECT_FALSE(PeekMessage(&m));
}

TEST_F(HeadlessTest, DialogsAreCountedAndQuestionsGetTheSetAnswer) {
  EXPECT_EQ(Dialog(kDialogError, "t", "e"), kAnswerOk);
  EXPECT_EQ(Dialog(kDialogNotice, "t", "n"), kAnswerOk);
  EXPECT_EQ(Dialog(kDialogQuestion, "t", "q"), kAnswerYes);
  // Questions are answered yes until this is set; errors and notices get OK, and all of them count
  // towards the total of 4.
  vuHeadless::SetAnswer(false);
  EXPECT_EQ(Dialog(kDialogQuestion, "title", "q2"), kAnswerNo);
  EXPECT_EQ(vuHeadless::DialogCount(), 4);
  EXPECT_EQ(vuHeadless::LastDialogTitle(), "title");
  EXPECT_EQ(vuHeadless::LastDialogText(), "q2");
}

TEST_F(HeadlessTest, TheDisplayFormatFollowsTheEnvironment) {
  // A six-bit green mask means 565, the format used when the variable is not set.
  EXPECT_EQ(DisplayFormat().greenMask, 0x07E0u);
  setenv("VU_PIXEL_FORMAT", "555", 1);
  // The variable is changed first and Reset called after it, so that the new format is picked up.
  // Both are undone below to leave later tests the default.
  vuHeadless::Reset();
  EXPECT_TRUE(IsRgb555(DisplayFormat()));
  unsetenv("VU_PIXEL_FORMAT");
  vuHeadless::Reset();
  EXPECT_FALSE(IsRgb555(DisplayFormat()));
}

TEST_F(HeadlessTest, AWindowPostsItsActivationAndItsDestruction) {
  ASSERT_TRUE(CreateMainWindow("t", 640, 480, WindowOptions{}));
  EXPECT_TRUE(vuHeadless::WindowExists());
  Message m;
  ASSERT_TRUE(PeekMessage(&m));
  EXPECT_EQ(m.kind, static_cast<uint32_t>(kMsgActivateApp));
  EXPECT_EQ(m.wParam, 1u);
  DestroyMainWindow();
  // The second call must post nothing: one destroy message follows, then the queue is empty.
  DestroyMainWindow();  // once only
  EXPECT_FALSE(vuHeadless::WindowExists());
  ASSERT_TRUE(PeekMessage(&m));
  EXPECT_EQ(m.kind, static_cast<uint32_t>(kMsgDestroy));
  EXPECT_FALSE(PeekMessage(&m));
}

}  // namespace
