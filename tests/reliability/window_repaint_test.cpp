// The real backend's window shows its last picture again when it is uncovered, focused or not:
// under an X server of its own with no window manager, the game's window is covered by the
// effects gallery's and raised again while the gallery keeps the focus, so the game runs no
// frame; what its window shows afterwards must be what it showed before. Needs xvfb-run,
// xdotool and ImageMagick (installed with the test dependencies).
#include <sys/stat.h>

#include <cstdlib>

#include "reliability/program_run.h"

namespace {

TEST(WindowRepaint, AnUncoveredWindowShowsItsLastPictureAgainWithoutRunningAFrame) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
                  "command -v import >/dev/null && command -v compare >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
  vutest::TempDir dir;
  vutest::WriteFile("emap.txt", vutest::ReadFile(reltest::BuildDir() + "/emap.txt"));
  ASSERT_EQ(mkdir("run", 0700), 0);
  reltest::Launch launch;
  launch.cwd = dir.path();
  launch.env = {"VU_PLATFORM=sdl", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                "XDG_RUNTIME_DIR=" + dir.File("run"),
                "ASAN_OPTIONS=detect_leaks=0"};  // the X and GL libraries' leaks are not ours
  launch.timeoutSeconds = 120;
  // Status 3: a window never appeared; 4: the game ran frames while the gallery had the focus
  // (its picture then changes for another reason); otherwise compare's count of the pixels that
  // differ is written to diff.txt.
  const std::string script =
      "game=$0; gallery=$1; "
      "\"$game\" --scale 1 & g=$!; "
      "gw=$(xdotool search --sync --onlyvisible --pid $g | head -n 1); [ -n \"$gw\" ] || exit 3; "
      "xdotool windowmove --sync $gw 400 300; "
      "\"$gallery\" --scale 1 --page 1 & p=$!; "
      "pw=$(xdotool search --sync --onlyvisible --pid $p | head -n 1); [ -n \"$pw\" ] || exit 3; "
      "xdotool windowmove --sync $pw 1200 700; xdotool windowfocus --sync $pw; sleep 2; "
      "import -window $gw before.png; sleep 1; import -window $gw still.png; "
      "compare -metric AE before.png still.png null: 2>/dev/null || { kill $g $p; exit 4; }; "
      "xdotool windowmove --sync $pw 100 100; sleep 1; import -window $gw covered.png; "
      "compare -metric AE before.png covered.png null: 2> covered.txt; "
      "xdotool windowraise $gw; sleep 1; import -window $gw after.png; "
      "compare -metric AE before.png after.png null: 2> diff.txt; "
      "kill $g $p; wait; exit 0";
  launch.args = {
      "-a", "-s",   "-screen 0 1920x1200x24",          "/bin/sh",
      "-c", script, reltest::BuildDir() + "/punimaru", reltest::BuildDir() + "/example_gallery"};
  const reltest::Outcome o = reltest::RunProgram("/usr/bin/xvfb-run", launch);
  ASSERT_TRUE(o.exited && o.status == 0) << "status " << o.status << "\n" << o.err;
  // The gallery did lie over the game's window (its grab then shows the gallery's pixels).
  EXPECT_GT(std::atol(vutest::ReadFile("covered.txt").c_str()), 10000);
  const std::string diff = vutest::ReadFile("diff.txt");
  EXPECT_EQ(diff, "0") << "pixels of the game's window that differ after it was raised: " << diff;
}

}  // namespace
