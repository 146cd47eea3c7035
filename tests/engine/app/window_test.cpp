// The window procedure row by row, driven by posting messages and pumping, and the pump's
// rule: a frame whenever the queue is empty and the program is active, a wait otherwise.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;
using namespace vuPlatform;

// What the plugged-in game saw.
struct Seen {
  std::vector<int> keys;
  std::vector<int> keyHeldAtCall;  // the engine records a key before the game hears of it
  int frames = 0;
};
// The game's callbacks capture nothing and write here; SetUp clears it for each test.
Seen seen;

class WindowTest : public vutest::EngineTest {
 protected:
  // Puts the recording game in place before the window exists, so that it is there for the first
  // message. The entry is not run here, so the fixture creates the window and sets the handle
  // itself.
  void SetUp() override {
    EngineTest::SetUp();
    seen = Seen{};
    vuSystem::Game game;
    game.onKeyDown = [](int key) {
      seen.keys.push_back(key);
      seen.keyHeldAtCall.push_back(state.keyHeld);
    };
    game.frameStep = [] { ++seen.frames; };
    vuSystem::SetCurrentGame(game);
    ASSERT_TRUE(CreateMainWindow("test", 640, 480, WindowOptions{}));
    state.windowHandle = 1;
    DispatchAll();  // the new window's activation
  }
  void TearDown() override {
    vuSystem::SetCurrentGame(vuSystem::Game{});
    // The music test installs its own link; removing it keeps the end-of-piece messages of later
    // tests away from that fake.
    vuSystem::SetMusicLink(nullptr);
  }
  // Pumps until the queue is empty; false once the quit message was taken.
  static bool DispatchAll() {
    // The pump is called only while a message waits, so emptying the queue this way runs no game
    // frames and seen.frames stays exact.
    while (vuHeadless::PendingMessages() > 0)
      if (!vuSystem::PumpOnce()) return false;
    return true;
  }
  // Sends the message through the queue, not straight to the window procedure, and handles
  // whatever it causes to be posted in turn.
  static bool Deliver(uint32_t kind, uintptr_t wParam = 0, intptr_t lParam = 0) {
    PostMessage(kind, wParam, lParam);
    return DispatchAll();
  }
};

// Rests on SetUp having dispatched the activation message that came with the window.
TEST_F(WindowTest, ANewWindowIsActive) { EXPECT_EQ(state.appActive, 1); }

TEST_F(WindowTest, DestroyPostsTheQuitThatEndsThePump) {
  // Called directly, so that the one message pending afterwards is the quit the procedure posted.
  EXPECT_EQ(vuSystem::WindowProc(Message{kMsgDestroy, 0, 0}), 0);
  EXPECT_EQ(vuHeadless::PendingMessages(), 1);
  EXPECT_FALSE(vuSystem::PumpOnce());
}

TEST_F(WindowTest, MoveKeepsTheSignedOriginAndThePresentationRectangle) {
  vuDraw::state.screenWidth = 640;
  vuDraw::state.screenHeight = 480;
  // The low 16 bits hold x and the high 16 bits y: 0x00C80064 is 0x64 = 100 and 0xC8 = 200. Values
  // above 0x8000 are negative, as 0x8001 = 32769 - 65536 = -32767, but 0x8000 itself stays 32768.
  struct Case {
    uint32_t packed;
    int x, y;
  } cases[] = {{0x00000000, 0, 0},           {0x00C80064, 100, 200}, {0x80008000, 32768, 32768},
               {0x80018001, -32767, -32767}, {0xFFFFFFF6, -10, -1},  {0x0014FFEC, -20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    Deliver(kMsgMove, 0, static_cast<intptr_t>(c.packed));
    EXPECT_EQ(state.originX, c.x);
    EXPECT_EQ(state.originY, c.y);
    // The presentation rectangle starts at the window's origin and spans the 640 x 480 set above,
    // so it has to follow each move.
    const Rect& d = vuDraw::state.presentDest;
    EXPECT_EQ(d.left, c.x);
    EXPECT_EQ(d.top, c.y);
    EXPECT_EQ(d.right, c.x + 640);
    EXPECT_EQ(d.bottom, c.y + 480);
  }
}

TEST_F(WindowTest, CloseShutsDownOnceDestroysTheWindowAndEndsThePump) {
  // Posted without Deliver, so that the close, the destroy and the quit can each be pumped and
  // checked alone.
  PostMessage(kMsgClose);
  EXPECT_TRUE(vuSystem::PumpOnce());  // close: shutdown, then the window goes
  EXPECT_EQ(state.shutdownDone, 1);
  EXPECT_EQ(state.closeState, 2);
  EXPECT_FALSE(vuHeadless::WindowExists());
  EXPECT_EQ(vuSystem::IsCursorConfined(), 0);
  EXPECT_TRUE(vuSystem::PumpOnce());   // destroy: posts the quit
  EXPECT_FALSE(vuSystem::PumpOnce());  // quit

  // A later shutdown does nothing: the cursor confined since stays confined.
  vuSystem::ConfineCursor();
  // A repeated shutdown still returns 1, though it neither releases the cursor nor posts another
  // close.
  EXPECT_EQ(vuSystem::Shutdown(), 1);
  EXPECT_EQ(vuSystem::IsCursorConfined(), 1);
  EXPECT_EQ(vuHeadless::PendingMessages(), 0);
}

TEST_F(WindowTest, AShutdownCalledFirstClosesTheWindowThroughThePostedClose) {
  vuSystem::ConfineCursor();
  EXPECT_EQ(vuSystem::Shutdown(), 1);
  EXPECT_EQ(state.closeState, 2);
  EXPECT_EQ(vuSystem::IsCursorConfined(), 0);
  // Shutdown only posts the close; the window stays until the pump takes that message.
  EXPECT_TRUE(vuHeadless::WindowExists());

  vuSystem::ConfineCursor();  // seen again only if the close ran a second shutdown
  std::vector<bool> turns;
  // Stops at the first false, and after four turns at the latest, so a pump that failed to end
  // would give a wrong list and not an endless loop.
  for (int i = 0; i < 4 && (turns.empty() || turns.back()); ++i)
    turns.push_back(vuSystem::PumpOnce());
  EXPECT_EQ(turns, (std::vector<bool>{true, true, false}));  // close, destroy, quit
  EXPECT_FALSE(vuHeadless::WindowExists());
  // The close found the shutdown already done and left the cursor alone; a second shutdown would
  // have released it.
  EXPECT_EQ(vuSystem::IsCursorConfined(), 1);
}

TEST_F(WindowTest, ActivationStopsAndRestartsFramesAndTheFrameClock) {
  vuHeadless::SetClock(1000);
  vuSystem::ResetFrameClock();
  // The engine's flag and the platform's pointer are both hidden first, so the checks below show
  // that deactivation brings back both.
  state.cursorShown = 0;
  ShowCursor(false);

  Deliver(kMsgActivateApp, 0);
  EXPECT_EQ(state.appActive, 0);
  EXPECT_EQ(state.cursorShown, 1);
  EXPECT_TRUE(vuHeadless::CursorShown());
  for (int i = 0; i < 5; ++i) vuSystem::PumpOnce();  // waits: no frames
  EXPECT_EQ(seen.frames, 0);

  vuHeadless::AdvanceClock(60000);  // a minute away
  Deliver(kMsgActivateApp, 1);
  EXPECT_EQ(state.appActive, 1);
  EXPECT_EQ(state.frameSeconds, 0.0f);
  // 1000 + 60000: activation moves the frame clock to the present, so the minute away is never
  // counted as one long frame.
  EXPECT_EQ(state.lastFrameTime, 61000u);
  vuHeadless::AdvanceClock(16);
  vuSystem::UpdateFrameClock();
  EXPECT_FLOAT_EQ(state.frameSeconds, 0.016f);

  for (int i = 0; i < 3; ++i) vuSystem::PumpOnce();  // queue empty, active: a frame each
  EXPECT_EQ(seen.frames, 3);
}

TEST_F(WindowTest, SetCursorHidesThePointerOnlyOverTheFullScreenGame) {
  // The result 1 means that the message was dealt with and the pointer hidden; 0 below means that
  // the pointer was left alone.
  EXPECT_EQ(vuSystem::WindowProc(Message{kMsgSetCursor, 0, 0}), 1);
  EXPECT_FALSE(vuHeadless::CursorShown());
  EXPECT_EQ(state.cursorShown, 0);

  // The pointer is shown again in both the platform and the engine's flag. Then an open message
  // box and a windowed run are tried one at a time, so each is seen to prevent the hiding by
  // itself.
  ShowCursor(true);
  state.cursorShown = 1;
  state.messageBoxOpen = 1;
  EXPECT_EQ(vuSystem::WindowProc(Message{kMsgSetCursor, 0, 0}), 0);
  state.messageBoxOpen = 0;
  state.fullScreen = 0;
  EXPECT_EQ(vuSystem::WindowProc(Message{kMsgSetCursor, 0, 0}), 0);
  EXPECT_TRUE(vuHeadless::CursorShown());
}

TEST_F(WindowTest, KeyDownIsRecordedThenPassedToTheGameUnlessInputIsLocked) {
  Deliver(kMsgKeyDown, kVkEscape);
  EXPECT_EQ(seen.keys, std::vector<int>{kVkEscape});
  EXPECT_EQ(seen.keyHeldAtCall, std::vector<int>{kVkEscape});
  EXPECT_EQ(state.lastKeyPressed, kVkEscape);

  vuSystem::LockInput();
  Deliver(kMsgKeyDown, 'X');
  // Still one key: under the lock the press reaches neither the game nor the engine's own record.
  EXPECT_EQ(seen.keys.size(), 1u);
  EXPECT_EQ(state.lastKeyPressed, kVkEscape);

  // Takes the lock off as well as clearing the held key, so the next press counts again.
  vuSystem::ResetInput();
  Deliver(kMsgKeyDown, 'X');
  Deliver(kMsgKeyUp, kVkEscape);  // not the held key: X stays held
  EXPECT_EQ(state.keyHeld, 'X');
  Deliver(kMsgKeyUp, 'X');
  EXPECT_EQ(state.keyHeld, 0);
}

// System keys (Alt, F10, anything with Alt): mode 0 swallows them all, mode 2 only Alt itself,
// any other mode hands them on as ordinary key presses.
TEST_F(WindowTest, SystemKeysFollowTheSysKeyMode) {
  struct Case {
    int mode;
    int key;
    bool passed;
  } cases[] = {{0, kVkMenu, false}, {0, kVkF10, false}, {0, 'X', false},    {2, kVkMenu, false},
               {2, kVkF10, true},   {2, 'X', true},     {1, kVkMenu, true}, {1, kVkF10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.key));
    seen.keys.clear();
    // Rows that swallow the key expect 0 here, which a key left held by an earlier row would
    // spoil.
    state.keyHeld = 0;
    vuSystem::SetSysKeyMode(c.mode);
    // The result is 0 whether the key is passed on or swallowed.
    EXPECT_EQ(vuSystem::WindowProc(Message{kMsgSysKeyDown, static_cast<uintptr_t>(c.key), 0}), 0);
    EXPECT_EQ(seen.keys.size(), c.passed ? 1u : 0u);
    EXPECT_EQ(state.keyHeld, c.passed ? c.key : 0);
    // Letting go while Alt is down is a system key-up, and still a release.
    Deliver(kMsgSysKeyUp, static_cast<uintptr_t>(c.key));
    EXPECT_EQ(state.keyHeld, 0);
  }
}

TEST_F(WindowTest, ButtonsAreHeldUntilTheirOwnReleaseAndDoubleClicksDoNothing) {
  Deliver(kMsgLButtonDown);
  EXPECT_EQ(state.buttonHeld, 1);
  Deliver(kMsgRButtonUp);  // not the held button
  EXPECT_EQ(state.buttonHeld, 1);
  Deliver(kMsgRButtonDown);
  // The newer press replaces the older: 1 stands for the left button and 2 for the right. From
  // here the left button's release no longer changes anything.
  EXPECT_EQ(state.buttonHeld, 2);
  EXPECT_EQ(state.lastButtonPressed, 2);
  Deliver(kMsgLButtonUp);
  EXPECT_EQ(state.buttonHeld, 2);
  Deliver(kMsgRButtonUp);
  EXPECT_EQ(state.buttonHeld, 0);

  // The last press recorded was the right button's 2. Cleared, so that a double click recorded as
  // a press would show up below.
  state.lastButtonPressed = 0;
  for (uint32_t kind : {kMsgLButtonDblClk, kMsgRButtonDblClk})
    EXPECT_EQ(vuSystem::WindowProc(Message{kind, 0, 0}), 0);
  EXPECT_EQ(state.buttonHeld, 0);
  EXPECT_EQ(state.lastButtonPressed, 0);
}

// Stands in for the music behind the link: it reports open, answers with reply, and keeps the
// commands and end notices it receives.
struct FakeMusic {
  int open = 0;
  std::string reply;
  std::vector<std::string> commands;
  int ended = 0;
};
// Global because the link's functions capture nothing; each row of the test below starts with a
// fresh one.
FakeMusic music;

TEST_F(WindowTest, TheEndOfAPieceReachesTheMusicOnlyWhenItIsOpenAndStopped) {
  // Static, because the engine is given a pointer to it and TearDown removes the link only after
  // the test body has returned.
  static const vuSystem::MusicLink link = {[] { return music.open; },
                                           [](const char* command, char* reply, int size) {
                                             music.commands.push_back(command);
                                             // Copies at most size - 1 characters and always ends
                                             // the text with a zero, so a long reply cannot run
                                             // past the caller's buffer.
                                             std::snprintf(reply, static_cast<size_t>(size), "%s",
                                                           music.reply.c_str());
                                             return 0;
                                           },
                                           [] { ++music.ended; }};
  vuSystem::SetMusicLink(&link);
  // The success code and an open piece are both needed before the mode is even asked for. The
  // replies show how much of the word counts: "st" is enough for stopped, while "s" alone is not.
  struct Case {
    uintptr_t code;
    int open;
    const char* reply;
    bool asked;
    bool ended;
  } cases[] = {
      {kMciNotifySuccessful, 1, "stopped", true, true},
      {kMciNotifySuccessful, 1, "st", true, true},
      {kMciNotifySuccessful, 1, "playing", true, false},
      {kMciNotifySuccessful, 1, "s", true, false},
      {kMciNotifySuccessful, 0, "stopped", false, false},
      {0x0004, 1, "stopped", false, false},  // aborted or superseded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reply) + " open " + std::to_string(c.open));
    music = FakeMusic{};
    music.open = c.open;
    music.reply = c.reply;
    Deliver(kMsgMciNotify, c.code);
    EXPECT_EQ(music.commands,
              c.asked ? std::vector<std::string>{"status midi mode"} : std::vector<std::string>{});
    EXPECT_EQ(music.ended, c.ended ? 1 : 0);
  }
}

TEST_F(WindowTest, ASecondCopysRequestRaisesTheWindow) {
  // Checked first, so that the flag seen afterwards can only come from the message.
  EXPECT_FALSE(vuHeadless::WindowRaised());
  Deliver(kMsgRaiseWindow);
  EXPECT_TRUE(vuHeadless::WindowRaised());
}

TEST_F(WindowTest, SwitchesKeepTheirState) {
  vuSystem::EnableIme(1);
  EXPECT_EQ(state.imeEnabled, 1);
  EXPECT_TRUE(vuHeadless::ImeEnabled());
  vuSystem::EnableIme(0);
  EXPECT_EQ(state.imeEnabled, 0);
  EXPECT_FALSE(vuHeadless::ImeEnabled());

  Deliver(kMsgMove, 0, 0x00C80064);  // the window's origin at (100, 200)
  // The position is relative to the window's origin: 100 + 10 = 110 and 200 + 20 = 220 on the
  // screen.
  vuSystem::SetCursorPos(10, 20);
  int x = 0, y = 0;
  vuHeadless::CursorPosition(&x, &y);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 220);

  vuSystem::ConfineCursor();
  // The engine's flag and the platform's state are checked side by side, since a switch that
  // changed only one would leave them disagreeing.
  EXPECT_EQ(vuSystem::IsCursorConfined(), 1);
  EXPECT_TRUE(vuHeadless::CursorConfined());
  vuSystem::ReleaseCursor();
  EXPECT_EQ(vuSystem::IsCursorConfined(), 0);
  EXPECT_FALSE(vuHeadless::CursorConfined());
}

}  // namespace
