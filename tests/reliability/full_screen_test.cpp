// The real backend's full screen under an X server of its own: the game started without
// --window covers the whole display from its first frame, the start-up trace says how full
// screen was reached, and F11 turns it into a window and back. The server has no window manager;
// this test binary, started again as FullScreenManagerChild.Run, can stand in for one's
// announcement (the root's _NET_SUPPORTING_WM_CHECK), live or left behind by a manager that has
// gone. Needs xvfb-run and xdotool (installed with the test dependencies).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "reliability/program_run.h"
// After the test headers: Xlib's macros (None, Bool, Status) would otherwise rename theirs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// xdotool's "getwindowgeometry --shell" lines (X=.. Y=.. WIDTH=.. HEIGHT=..) as numbers.
std::map<std::string, long> Geometry(const std::string& text) {
  std::map<std::string, long> g;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) g[line.substr(0, eq)] = std::atol(line.c_str() + eq + 1);
  }
  g.erase("WINDOW");
  g.erase("SCREEN");
  return g;
}

const char kNoManager[] = "full screen: no window manager, the window covers the display";
const char kManager[] = "full screen asked of the window manager";

TEST(FullScreen, TheWindowCoversTheDisplayFromTheFirstFrameAndF11SwitchesIt) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const struct {
    const char* manager;  // what the stand-in announces: nothing, a live manager, a gone one
    const char* step;     // the trace's way to full screen
  } cases[] = {{"", kNoManager}, {"live", kManager}, {"gone", kNoManager}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("manager: ") + c.manager);
    vutest::TempDir dir;
    vutest::WriteFile("emap.txt", vutest::ReadFile(reltest::BuildDir() + "/emap.txt"));
    ASSERT_EQ(mkdir("run", 0700), 0);
    reltest::Launch launch;
    launch.cwd = dir.path();
    launch.env = {"VU_PLATFORM=sdl",
                  "SDL_VIDEODRIVER",
                  "SDL_AUDIODRIVER=dummy",
                  "VU_TRACE_STARTUP=1",
                  std::string("VU_FAKE_MANAGER=") + c.manager,
                  "XDG_RUNTIME_DIR=" + dir.File("run"),
                  "ASAN_OPTIONS=detect_leaks=0"};  // the X libraries' leaks are not ours
    launch.timeoutSeconds = 120;
    // The stand-in first (it says "ready" once its announcement is made), then the game, given
    // the focus as a window manager would give it (without one SDL takes it). The geometry
    // once the first frame is shown, after F11 and after F11 again, each written once
    // it differs from the one before (or after five seconds). Status 3: no window appeared;
    // 4: no first frame; 5: the stand-in did not get ready.
    const std::string script =
        "if [ -n \"$VU_FAKE_MANAGER\" ]; then "
        "\"$1\" --gtest_filter=FullScreenManagerChild.Run > manager.txt 2>&1 & m=$!; "
        "for i in $(seq 100); do grep -q ready manager.txt && break; sleep 0.1; done; "
        "grep -q ready manager.txt || exit 5; fi; "
        "\"$0\" 2> trace.txt & pid=$!; "
        "w=$(timeout 60 xdotool search --sync --onlyvisible --pid $pid | head -n 1); "
        "[ -n \"$w\" ] || { kill -TERM $pid; exit 3; }; "
        "timeout 10 xdotool windowfocus --sync $w 2>/dev/null; "
        "for i in $(seq 100); do grep -q ' first frame presented$' trace.txt && break; sleep 0.1; "
        "done; grep -q ' first frame presented$' trace.txt || { kill -TERM $pid; exit 4; }; "
        "geometry() { xdotool getwindowgeometry --shell $w; }; "
        "geometry > full.txt; "
        "after_f11() { xdotool key F11; for i in $(seq 50); do geometry > $2; "
        "cmp -s $1 $2 || break; sleep 0.1; done; }; "
        "after_f11 full.txt window.txt; after_f11 window.txt again.txt; "
        "kill -TERM $pid; wait $pid; s=$?; [ -z \"$m\" ] || kill $m 2>/dev/null; exit $s";
    launch.args = {"-a", "-s",   "-screen 0 1024x768x24",           "/bin/sh",
                   "-c", script, reltest::BuildDir() + "/punimaru", self};
    const reltest::Outcome o = reltest::RunProgram("/usr/bin/xvfb-run", launch);
    const std::string trace = vutest::ReadFile("trace.txt");
    ASSERT_TRUE(o.exited && o.status == 0) << "status " << o.status << "\n" << o.err << trace;

    const std::map<std::string, long> screen = {
        {"X", 0}, {"Y", 0}, {"WIDTH", 1024}, {"HEIGHT", 768}};
    EXPECT_EQ(Geometry(vutest::ReadFile("full.txt")), screen);
    // The window: 640 x 480 (the largest whole multiple within nine tenths of the display),
    // centred; then the whole display again.
    const std::map<std::string, long> window = {
        {"X", 192}, {"Y", 144}, {"WIDTH", 640}, {"HEIGHT", 480}};
    EXPECT_EQ(Geometry(vutest::ReadFile("window.txt")), window);
    EXPECT_EQ(Geometry(vutest::ReadFile("again.txt")), screen);

    // The trace names the way to full screen between the window's opening and its showing.
    const char* const steps[] = {"sdl",
                                 "window opened",
                                 c.step,
                                 "window shown",
                                 "window created",
                                 "game start-up done",
                                 "first frame presented"};
    size_t from = 0;
    for (const char* step : steps) {
      const size_t at = trace.find(std::string(" MiB  ") + step + "\n", from);
      ASSERT_NE(at, std::string::npos) << step << "\n" << trace;
      from = at + 1;
    }
    EXPECT_EQ(trace.find(c.step == kManager ? kNoManager : kManager), std::string::npos) << trace;
    // A manager's window that no longer exists is found out without an X error said.
    EXPECT_EQ(trace.find("X error"), std::string::npos) << trace;
  }
}

// The stand-in's announcement, made as a window manager makes it: the root's
// _NET_SUPPORTING_WM_CHECK names a window of its own, which names itself ("live") or has been
// destroyed ("gone"). It holds its connection until the process is ended.
TEST(FullScreenManagerChild, Run) {
  const char* kind = std::getenv("VU_FAKE_MANAGER");
  if (kind == nullptr || kind[0] == '\0') GTEST_SKIP() << "started by the FullScreen test";
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  ASSERT_NE(lib, nullptr);
  auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay"));
  auto root = reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(lib, "XDefaultRootWindow"));
  auto create = reinterpret_cast<decltype(&XCreateSimpleWindow)>(dlsym(lib, "XCreateSimpleWindow"));
  auto intern = reinterpret_cast<decltype(&XInternAtom)>(dlsym(lib, "XInternAtom"));
  auto change = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(lib, "XChangeProperty"));
  auto sync = reinterpret_cast<decltype(&XSync)>(dlsym(lib, "XSync"));
  auto destroy = reinterpret_cast<decltype(&XDestroyWindow)>(dlsym(lib, "XDestroyWindow"));
  ASSERT_TRUE(open && root && create && intern && change && sync && destroy);
  Display* d = open(nullptr);
  ASSERT_NE(d, nullptr);
  const Window r = root(d);
  Window own = create(d, r, 0, 0, 1, 1, 0, 0, 0);
  const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", False);
  const auto* value = reinterpret_cast<const unsigned char*>(&own);
  change(d, r, check, XA_WINDOW, 32, PropModeReplace, value, 1);
  const bool live = std::string(kind) == "live";
  if (live) change(d, own, check, XA_WINDOW, 32, PropModeReplace, value, 1);
  if (!live) destroy(d, own);  // the root's property stays, naming a window that is gone
  sync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  pause();  // held until ended: the server forgets everything when its last client leaves
}

}  // namespace
