// The whole game run in this process: the program entry with the game's own routines under
// the headless runner, an observer called after every frame (it reads the game's state and may
// press keys for the next frame, as a keyboard would), and the process's memory figures.
#pragma once
#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/startup.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "support/vutest.h"

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (GCC ships no header for it): the bytes allocated and not
// freed, without those held back in its quarantine.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reltest {

// Called after frame `frame` has run and been traced.
using FrameObserver = std::function<void(long frame)>;

namespace detail {
inline FrameObserver currentObserver;

// The runner calls the trace routine after every frame: the game's own trace line goes to its
// file (so it runs too), then the observer looks at the frame.
inline void TraceAndObserve(FILE* out, int frame) {
  TraceFrame(out, frame);
  if (currentObserver) currentObserver(frame);
}

inline long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long value = -1;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return value;
}
}  // namespace detail

// Runs the game through vuSystem::Main with these runner arguments (after "--headless"); the
// observer sees every frame. Returns the program's exit status. The game layer is reset before
// and after, and the engine after, so runs share no state.
inline int RunGame(const std::vector<std::string>& args, const FrameObserver& observer) {
  vutest::UseSmallSoundFont();
  ResetGameLayer();
  vuSystem::Game game;
  game.title = "ぷにまる シューティング";
  game.startup = GameStartup;
  game.frameStep = FrameStep;
  game.onKeyDown = OnKeyDown;
  game.traceFrame = detail::TraceAndObserve;
  RegisterGameResources(&game);

  std::vector<std::string> all = {"punimaru", "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  bool traced = false;
  for (const std::string& a : args) traced = traced || a == "--trace";
  if (!traced) all.insert(all.end(), {"--trace", "/dev/null"});
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  detail::currentObserver = observer;
  const int status = vuSystem::Main(static_cast<int>(all.size()), argv.data(), game);
  detail::currentObserver = nullptr;
  vuSystem::SetCurrentGame(vuSystem::Game{});
  ResetGameLayer();
  // The next run starts as a new process would: every engine record at its defaults.
  vutest::ResetEngine();
  return status;
}

// Key changes for the next frame: the key table, and for a press the key-down message that
// the window procedure hands to the game (Escape goes back to the title this way).
inline void PressKey(int virtualKey) {
  vuHeadless::SetKey(virtualKey, true);
  vuPlatform::PostMessage(vuPlatform::kMsgKeyDown, static_cast<uintptr_t>(virtualKey), 0);
}
inline void ReleaseKey(int virtualKey) {
  vuHeadless::SetKey(virtualKey, false);
  vuPlatform::PostMessage(vuPlatform::kMsgKeyUp, static_cast<uintptr_t>(virtualKey), 0);
}

struct Memory {
  long rssKb = 0;        // resident now
  long peakRssKb = 0;    // the most ever resident (VmHWM)
  size_t heapBytes = 0;  // allocated and not yet freed (under ASan: without its quarantine)
};

inline Memory MeasureMemory() {
  Memory m;
  m.rssKb = detail::StatusKb("VmRSS");
  m.peakRssKb = detail::StatusKb("VmHWM");
#if defined(__SANITIZE_ADDRESS__)
  m.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  m.heapBytes = info.uordblks + info.hblkhd;
#endif
  return m;
}

// A string literal as bytes, zero bytes included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The build folder, where the test programs and the game lie with the stage map, the music and
// push45.wav the build put beside them.
inline std::string BuildDir() { return VU_BINARY_DIR; }

// The build's stage map in the working directory.
inline void CopyStageMap() {
  vutest::WriteFile("emap.txt", vutest::ReadFile(BuildDir() + "/emap.txt"));
}

}  // namespace reltest
