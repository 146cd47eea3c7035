// The boxes on a real X display (an X server of their own, xvfb-run), answered as a player
// answers them (xdotool): the engine's own box with its documented title and text, keyboard and
// mouse, an end signal while a box waits, and a second copy of a windowed program. The program
// is this test binary itself, started again to run DesktopBoxChild.Run, a small game on vu.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/vu.h"
#include "reliability/program_run.h"

namespace {

using reltest::Launch;
using reltest::Outcome;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Waits (up to 30 s) for the shown window of process $1 titled $2 and prints its id.
const char kFindWindow[] =
    "find() { for i in $(seq 300); do "
    "for w in $(xdotool search --onlyvisible --pid $1 2>/dev/null); do "
    "[ \"$(xdotool getwindowname $w)\" = \"$2\" ] && { echo $w; return 0; }; done; sleep 0.1; "
    "done; return 1; }; "
    // Waits (up to 20 s) for process $1 to end and gives its status; 124 when it did not end.
    "finish() { for i in $(seq 200); do kill -0 $1 2>/dev/null || { wait $1; return $?; }; "
    "sleep 0.1; done; kill -KILL $1; return 124; }; "
    // Gives the box of process $1 an answer (the command after it) and waits up to 2 s for the
    // box to end, up to five times: a box just shown may not yet listen to the mouse and keys.
    "act() { p=$1; shift; for t in 1 2 3 4 5; do \"$@\" 2>/dev/null; for i in $(seq 20); do "
    "kill -0 $p 2>/dev/null || return 0; sleep 0.1; done; done; }; "
    // Key $2 to window $1; a click $2 pixels left of window $1's right edge, $3 above its bottom.
    "key() { timeout 10 xdotool windowfocus --sync $1; xdotool key $2; }; "
    "click() { eval $(xdotool getwindowgeometry --shell $1); "
    "xdotool mousemove --window $1 $((WIDTH - $2)) $((HEIGHT - $3)) click 1; }; ";

bool HaveX() {
  return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") == 0;
}

class DesktopBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveX()) GTEST_SKIP() << "needs xvfb-run and xdotool";
    runtime_ = dir_.path() + "/run";
    std::filesystem::create_directory(runtime_);
  }
  // Runs the script under an X server of its own; "$0" is this program.
  Outcome RunUnderX(const std::string& script) {
    Launch launch;
    launch.cwd = dir_.path();
    launch.env = {"VU_PLATFORM=sdl",
                  "SDL_VIDEODRIVER",
                  "SDL_AUDIODRIVER=dummy",
                  "XDG_RUNTIME_DIR=" + runtime_,
                  "ERROR_TITLE=" + Utf8(u8"エラー発生"),
                  "QUESTION_TITLE=" + Utf8(u8"メッセージ"),
                  "ASAN_OPTIONS=detect_leaks=0"};  // the X libraries' leaks are not ours
    launch.timeoutSeconds = 120;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    launch.args = {"-a",      "-s", "-screen 0 1024x768x24",
                   "/bin/sh", "-c", std::string(kFindWindow) + script,
                   self};
    return reltest::RunProgram("/usr/bin/xvfb-run", launch);
  }
  // The child game: which box it shows in its start-up (error, ask or none).
  static std::string Child(const std::string& box, const std::string& more = "") {
    return "VU_BOX_CHILD=" + box + " " + more +
           " \"$0\" --gtest_filter=DesktopBoxChild.Run 2>>err.txt & ";
  }
  std::string Err() const { return vutest::ReadFile(dir_.path() + "/err.txt"); }
  bool RuntimeEmpty() const { return std::filesystem::is_empty(runtime_); }

  vutest::TempDir dir_;
  std::string runtime_;
};

::testing::AssertionResult EndedWithZero(const Outcome& o, const std::string& err) {
  if (!o.timedOut && o.exited && o.status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << o.status << " signal " << o.signal << "\n"
                                       << o.err << "\n"
                                       << err;
}

// The error box is a window of the engine's own with the documented title; Enter answers it, the
// program goes on and the English line was written beside it.
TEST_F(DesktopBox, TheErrorBoxIsTheEnginesOwnAndEnterClosesIt) {
  const Outcome o = RunUnderX(Child("error") +
                              "pid=$!; w=$(find $pid \"$ERROR_TITLE\") || exit 3; "
                              "act $pid key $w Return; "
                              "finish $pid");
  const std::string err = Err();
  ASSERT_TRUE(EndedWithZero(o, err));
  EXPECT_NE(err.find("vu: vuDraw::LoadObject: cannot read the BMP picture\n"), std::string::npos)
      << err;
  EXPECT_NE(err.find("box closed\nstatus 0\n"), std::string::npos) << err;
  // SDL's box failing would have put the text on standard error instead.
  EXPECT_EQ(err.find("[" + Utf8(u8"エラー発生") + "]"), std::string::npos) << err;
}

// The question's buttons answer a click (いいえ, the right one) and the keys (Y, Escape).
TEST_F(DesktopBox, TheQuestionAnswersTheMouseAndTheKeyboard) {
  // The buttons sit right-aligned at the bottom: いいえ 60 pixels left of the right edge, はい
  // 98 further, both 25 above the bottom edge.
  const Outcome o = RunUnderX(
      Child("ask") +
      "pid=$!; w=$(find $pid \"$QUESTION_TITLE\") || exit 3; "
      "act $pid click $w 60 25; "
      "finish $pid || exit 4; " +
      Child("ask") +
      "pid=$!; w=$(find $pid \"$QUESTION_TITLE\") || exit 5; "
      "act $pid key $w y; "
      "finish $pid || exit 6; " +
      Child("ask") +
      "pid=$!; w=$(find $pid \"$QUESTION_TITLE\") || exit 7; "
      "act $pid key $w Escape; finish $pid");
  const std::string err = Err();
  ASSERT_TRUE(EndedWithZero(o, err));
  std::string answers;
  for (size_t at = err.find("answer "); at != std::string::npos; at = err.find("answer ", at + 1))
    answers += err.substr(at + 7, 1);
  EXPECT_EQ(answers, "010") << err;
}

// SIGTERM while a box waits: the box closes as if dismissed, the program ends as a closed window
// does (status 0, the single-instance lock and socket gone).
TEST_F(DesktopBox, AnEndSignalWhileABoxWaitsEndsTheProgramCleanly) {
  const Outcome o = RunUnderX(Child("error") +
                              "pid=$!; find $pid \"$ERROR_TITLE\" >/dev/null || exit 3; "
                              "ls \"$XDG_RUNTIME_DIR\" | grep -q '[.]lock$' || exit 4; "
                              "kill -TERM $pid; finish $pid");
  const std::string err = Err();
  ASSERT_TRUE(EndedWithZero(o, err));
  EXPECT_NE(err.find("box closed\nstatus 0\n"), std::string::npos) << err;
  EXPECT_TRUE(RuntimeEmpty()) << "the lock stayed";
}

// A second copy brings the first forward and says so in one line; a game that allows several
// copies simply runs.
TEST_F(DesktopBox, ASecondCopySaysItBroughtTheFirstForwardUnlessSeveralAreAllowed) {
  const Outcome o = RunUnderX(
      Child("error") + "first=$!; find $first \"$ERROR_TITLE\" >/dev/null || exit 3; " +
      Child("none") + "finish $! || exit 4; echo second ended >>err.txt; " +
      Child("none", "VU_BOX_SEVERAL=1") + "finish $! || exit 5; kill -TERM $first; finish $first");
  const std::string err = Err();
  ASSERT_TRUE(EndedWithZero(o, err));
  const size_t second = err.find("second ended\n");
  ASSERT_NE(second, std::string::npos) << err;
  const std::string before = err.substr(0, second);
  EXPECT_NE(before.find("vu: another copy is already running: brought it to the front\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(before.find("started\nbox closed"), std::string::npos) << "the second copy ran";
  EXPECT_NE(err.find("started\nbox closed\nstatus 0\n", second), std::string::npos)
      << "the copy that may run alongside did not: " << err;
}

// An X request the server refuses (raising a window that does not exist) is said on standard
// error, and the program goes on to end as usual.
TEST_F(DesktopBox, AnXErrorIsSaidAndTheProgramGoesOn) {
  const Outcome o = RunUnderX(Child("xerror") + "finish $!");
  const std::string err = Err();
  ASSERT_TRUE(EndedWithZero(o, err));
  EXPECT_NE(err.find("vu: X error 3 of request 12"), std::string::npos) << err;  // BadWindow
  EXPECT_NE(err.find("refused\nbox closed\nstatus 0\n"), std::string::npos) << err;
}

// Raises a window that does not exist through a connection of its own to the X server, with
// SDL's Xlib; the error reaches the process's one error handler.
void RaiseAMissingWindow() {
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (lib == nullptr) return;
  using Open = void* (*)(const char*);
  using Raise = int (*)(void*, unsigned long);
  using Sync = int (*)(void*, int);
  using Close = int (*)(void*);
  const auto open = reinterpret_cast<Open>(dlsym(lib, "XOpenDisplay"));
  const auto raise = reinterpret_cast<Raise>(dlsym(lib, "XRaiseWindow"));
  const auto sync = reinterpret_cast<Sync>(dlsym(lib, "XSync"));
  const auto close = reinterpret_cast<Close>(dlsym(lib, "XCloseDisplay"));
  void* display = open && raise && sync && close ? open(nullptr) : nullptr;
  if (display != nullptr) {
    raise(display, 1);  // no window has the id 1
    sync(display, 0);
    close(display);
    std::fprintf(stderr, "refused\n");
  }
  dlclose(lib);
}

}  // namespace

// The program the tests above start: a game whose start-up shows the box VU_BOX_CHILD names and
// then ends, writing each step on standard error.
TEST(DesktopBoxChild, Run) {
  if (std::getenv("VU_BOX_CHILD") == nullptr) GTEST_SKIP() << "started by the DesktopBox tests";
  setenv("VU_PLATFORM", "sdl", 1);  // the test main chose the headless backend
  vuSystem::Game game;
  game.title = "箱のテスト";
  game.allowSeveralCopies = std::getenv("VU_BOX_SEVERAL") != nullptr;
  game.startup = [] {
    std::fprintf(stderr, "started\n");
    const std::string box = std::getenv("VU_BOX_CHILD");
    if (box == "error") vuSystem::ReportError("vuDraw::LoadObject", "BMPファイルを読み込めません");
    if (box == "ask") std::fprintf(stderr, "answer %d\n", vuSystem::Ask("続けますか？"));
    if (box == "xerror") RaiseAMissingWindow();
    std::fprintf(stderr, "box closed\n");
    vuSystem::Shutdown();
  };
  std::string name = "box", window = "--window";
  char* argv[] = {name.data(), window.data(), nullptr};
  const int status = vuSystem::Main(2, argv, game);
  std::fprintf(stderr, "status %d\n", status);
  EXPECT_EQ(status, 0);
}
