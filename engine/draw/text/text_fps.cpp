// The frame-rate overlay: frames are counted over windows of 2000 ms, and the last window's
// rate, the highest and the lowest seen are drawn as one debug line at the top-left corner.
#include <cstdio>

#include "draw/draw.h"
#include "draw/text/text.h"
#include "base/system.h"

namespace vuDraw {
namespace {

constexpr uint32_t kWindowMs = 2000;
constexpr int kMaxFrames = 999;

}  // namespace

void ShowFps() {
  const uint32_t now = vuSystem::TimeGetTime();
  if (now >= state.fpsNextTime) {
    state.fpsRate = static_cast<float>(state.fpsFrames / 2.0);
    if (state.fpsRate > state.fpsHighest) state.fpsHighest = state.fpsRate;
    if (state.fpsRate > 0 && state.fpsRate < state.fpsLowest) state.fpsLowest = state.fpsRate;
    state.fpsNextTime = vuSystem::TimeGetTime() + kWindowMs;
    state.fpsFrames = 0;
  }
  if (state.fpsFrames < kMaxFrames) ++state.fpsFrames;
  char line[96] = {};
  std::snprintf(line, sizeof line, "%3.1f fps ( max %3.1f / min %3.1f )", state.fpsRate,
                state.fpsHighest, state.fpsLowest);
  CreateFont(1, 12, 0, 0, 0, 0);
  SetTextColors(0xFFFFFF, 0x800000, 0);
  PutText(0, 0, line);
  DeleteFont();
}

void ResetFpsTimer() { state.fpsNextTime = vuSystem::TimeGetTime(); }

}  // namespace vuDraw
