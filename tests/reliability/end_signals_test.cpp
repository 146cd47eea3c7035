// SIGTERM, SIGINT and SIGHUP sent to the running game (a process of its own, headless runner):
// it ends as when its window is closed, with status 0 and the runner's files finished: every
// trace line whole and frames in order, the audio a complete WAVE file.
#include <signal.h>

#include <cstdint>
#include <string>

#include "reliability/program_run.h"

namespace {

using reltest::Launch;
using reltest::Outcome;

uint32_t Le32At(const std::string& bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TEST(EndSignals, EachEndsTheRunAsAClosedWindowDoes) {
  for (const char* name : {"TERM", "INT", "HUP"}) {
    SCOPED_TRACE(name);
    reltest::ProgramFolder folder;
    for (const char* file : {"emap.txt", "dream1.mid", "nostalgia1.mid", "push45.wav"})
      folder.Place(file);
    vutest::TempDir out;
    Launch launch;
    launch.cwd = folder.path();
    launch.timeoutSeconds = 60;
    // The game runs (no frame limit) until the signal comes, once its trace holds more than 30
    // frames (or after 30 s, on a machine too busy for that); status 3: it had ended before.
    const std::string script =
        "\"$0\" \"$@\" & pid=$!; for i in $(seq 300); do "
        "[ \"$(wc -l < '" + out.File("trace.txt") +
        "' 2>/dev/null)\" -gt 30 ] 2>/dev/null && break; "
        "sleep 0.1; done; kill -" + std::string(name) + " $pid || exit 3; wait $pid";
    launch.args = {"-c", script,    folder.program(),      "--headless",  "--seed",
                   "3",  "--trace", out.File("trace.txt"), "--audio-out", out.File("run.wav")};
    const Outcome o = reltest::RunProgram("/bin/sh", launch);
    ASSERT_TRUE(o.exited) << "signal " << o.signal << "\n" << o.err;
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(reltest::HasSanitizerReport(o.err)) << o.err;

    // Whole lines, frames 1, 2, 3, ... with none missing.
    const std::string trace = vutest::ReadFile(out.File("trace.txt"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), '\n');
    long expected = 1;
    for (size_t at = 0; at < trace.size(); ++expected) {
      const size_t end = trace.find('\n', at);
      const std::string line = trace.substr(at, end - at);
      ASSERT_EQ(line.rfind("{\"frame\":" + std::to_string(expected) + ",", 0), 0u) << line;
      ASSERT_EQ(line.back(), '}') << line;
      at = end + 1;
    }
    EXPECT_GT(expected, 30) << "the game ran for a second of frames at least";

    // The WAVE's sizes were written at the end: they match the file.
    const std::string wave = vutest::ReadFile(out.File("run.wav"));
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32At(wave, 4), wave.size() - 8);
    EXPECT_EQ(Le32At(wave, 40), wave.size() - 44);
  }
}

}  // namespace
