// The real backend's full screen under an X server of its own with no window manager: the game
// started without --window covers the whole display from its first frame, the start-up trace
// says how full screen was reached, and F11 turns it into a window and back. Needs xvfb-run and
// xdotool (installed with the test dependencies).
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "reliability/program_run.h"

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
  return g;
}

TEST(FullScreen, WithoutAWindowManagerTheWindowCoversTheDisplayFromTheFirstFrame) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  vutest::TempDir dir;
  vutest::WriteFile("emap.txt", vutest::ReadFile(reltest::BuildDir() + "/emap.txt"));
  ASSERT_EQ(mkdir("run", 0700), 0);
  reltest::Launch launch;
  launch.cwd = dir.path();
  launch.env = {"VU_PLATFORM=sdl",
                "SDL_VIDEODRIVER",
                "SDL_AUDIODRIVER=dummy",
                "VU_TRACE_STARTUP=1",
                "XDG_RUNTIME_DIR=" + dir.File("run"),
                "ASAN_OPTIONS=detect_leaks=0"};  // the X libraries' leaks are not ours
  launch.timeoutSeconds = 120;
  // The geometry once the first frame is shown, after F11 and after F11 again, each written
  // once it differs from the one before (or after five seconds). Status 3: no window appeared;
  // 4: no first frame.
  const std::string script =
      "\"$0\" 2> trace.txt & pid=$!; "
      "w=$(xdotool search --sync --onlyvisible --pid $pid | head -n 1); "
      "[ -n \"$w\" ] || { kill -TERM $pid; exit 3; }; "
      "for i in $(seq 100); do grep -q ' first frame presented$' trace.txt && break; sleep 0.1; "
      "done; grep -q ' first frame presented$' trace.txt || { kill -TERM $pid; exit 4; }; "
      "geometry() { xdotool getwindowgeometry --shell $w; }; "
      "geometry > full.txt; xdotool windowfocus --sync $w 2>/dev/null; "
      "after_f11() { xdotool key F11; for i in $(seq 50); do geometry > $2; "
      "cmp -s $1 $2 || break; sleep 0.1; done; }; "
      "after_f11 full.txt window.txt; after_f11 window.txt again.txt; "
      "kill -TERM $pid; wait $pid";
  launch.args = {"-a", "-s",   "-screen 0 1024x768x24",          "/bin/sh",
                 "-c", script, reltest::BuildDir() + "/punimaru"};
  const reltest::Outcome o = reltest::RunProgram("/usr/bin/xvfb-run", launch);
  const std::string trace = vutest::ReadFile("trace.txt");
  ASSERT_TRUE(o.exited && o.status == 0) << "status " << o.status << "\n" << o.err << trace;

  const std::map<std::string, long> screen = {{"X", 0}, {"Y", 0}, {"WIDTH", 1024}, {"HEIGHT", 768}};
  std::map<std::string, long> full = Geometry(vutest::ReadFile("full.txt"));
  full.erase("WINDOW");
  full.erase("SCREEN");
  EXPECT_EQ(full, screen);
  // The window: 640 x 480 (the largest whole multiple within nine tenths of the display),
  // centred; then the whole display again.
  std::map<std::string, long> window = Geometry(vutest::ReadFile("window.txt"));
  EXPECT_EQ(window["WIDTH"], 640);
  EXPECT_EQ(window["HEIGHT"], 480);
  EXPECT_EQ(window["X"], 192);
  EXPECT_EQ(window["Y"], 144);
  std::map<std::string, long> again = Geometry(vutest::ReadFile("again.txt"));
  again.erase("WINDOW");
  again.erase("SCREEN");
  EXPECT_EQ(again, screen);

  // The trace names the way to full screen between the window's opening and its showing.
  const char* const steps[] = {"sdl",
                               "window opened",
                               "full screen: no window manager, the window covers the display",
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
  EXPECT_EQ(trace.find("full screen asked of the window manager"), std::string::npos) << trace;
}

}  // namespace
