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
                "XDG_RUNTIME_DIR=" + dir.File("run"), "VU_TRACE_STARTUP=1",
                "ASAN_OPTIONS=detect_leaks=0"};  // the X and GL libraries' leaks are not ours
  launch.timeoutSeconds = 120;
  // The gallery starts once the game has shown its first frame (its start-up trace says so), so
  // that the game has a picture to show again. Status 3: a window or the game's first frame
  // never appeared, or the gallery could not be given the focus; 4: the game ran frames while
  // the gallery had the focus (its picture then changes for another reason); 5: a program did
  // not end when asked. Otherwise compare's count of the pixels that differ is written to
  // covered.txt once the gallery lies over the game and to diff.txt once the game is raised;
  // each is looked at again for up to 20 s, as a busy machine may take a while to paint what an
  // uncovering shows. Every wait is bounded, and each step is said on standard error, so a run
  // that goes wrong says where.
  const std::string script =
      std::string(reltest::kShowProgramState) + "game=$0; gallery=$1; "
      "say() { echo \"repaint: $*\" >&2; }; "
      "fail() { say \"$2\"; state $g; state $p; kill $g $p 2>/dev/null; "
      "tail -n 20 g.err p.err >&2; exit $1; }; "
      "window() { for i in $(seq 600); do "
      "w=$(xdotool search --onlyvisible --pid $1 2>/dev/null | head -n 1); "
      "[ -n \"$w\" ] && { echo $w; return 0; }; kill -0 $1 2>/dev/null || return 1; sleep 0.1; "
      "done; return 1; }; "
      "move() { xdotool windowmove $1 $2 $3; for i in $(seq 50); do "
      "eval $(xdotool getwindowgeometry --shell $1); "
      "[ \"$X\" = $2 ] && [ \"$Y\" = $3 ] && return 0; "
      "sleep 0.1; done; say \"window $1 is at $X,$Y, not $2,$3\"; }; "
      "\"$game\" --scale 1 2> g.err & g=$!; "
      "gw=$(window $g) || fail 3 'the game showed no window'; say \"game window $gw\"; "
      "move $gw 400 300; "
      "for i in $(seq 600); do grep -q ' first frame presented$' g.err && break; sleep 0.1; done; "
      "grep -q ' first frame presented$' g.err || fail 3 'the game presented no frame'; "
      "\"$gallery\" --scale 1 --page 1 2> p.err & p=$!; "
      "pw=$(window $p) || fail 3 'the gallery showed no window'; say \"gallery window $pw\"; "
      "move $pw 1200 700; "
      "for i in $(seq 50); do xdotool windowfocus $pw 2>/dev/null; "
      "[ \"$(xdotool getwindowfocus)\" = $pw ] && break; sleep 0.1; done; "
      "[ \"$(xdotool getwindowfocus)\" = $pw ] || fail 3 'the gallery never had the focus'; "
      "sleep 2; say 'the gallery has the focus'; "
      "import -window $gw before.png; sleep 1; import -window $gw still.png; "
      "compare -metric AE before.png still.png null: 2>/dev/null || fail 4 'the game drew frames'; "
      "move $pw 100 100; for i in $(seq 40); do import -window $gw covered.png; "
      "compare -metric AE before.png covered.png null: 2> covered.txt; "
      "awk '{ exit !($1 > 10000) }' covered.txt && break; sleep 0.5; done; say 'covered'; "
      "xdotool windowraise $gw; for i in $(seq 40); do import -window $gw after.png; "
      "compare -metric AE before.png after.png null: 2> diff.txt; "
      "[ \"$(cat diff.txt)\" = 0 ] && break; sleep 0.5; done; say 'raised'; "
      "kill $g $p; ( sleep 20; : > late.txt; kill -9 $g $p ) 2>/dev/null & w=$!; wait $g $p; "
      "kill $w 2>/dev/null; [ -e late.txt ] && fail 5 'a program did not end when asked'; "
      "exit 0";
  launch.args = {
      "-a", "-s",   "-screen 0 1920x1200x24",          "/bin/sh",
      "-c", script, reltest::BuildDir() + "/punimaru", reltest::BuildDir() + "/example_gallery"};
  const reltest::Outcome o = reltest::RunProgram("/usr/bin/xvfb-run", launch);
  ASSERT_TRUE(o.exited && o.status == 0)
      << "status " << o.status << (o.timedOut ? " (out of time)" : "") << "\n" << o.err;
  // The gallery did lie over the game's window (its grab then shows the gallery's pixels).
  EXPECT_GT(std::atol(vutest::ReadFile("covered.txt").c_str()), 10000);
  const std::string diff = vutest::ReadFile("diff.txt");
  EXPECT_EQ(diff, "0") << "pixels of the game's window that differ after it was raised: " << diff;
}

}  // namespace
