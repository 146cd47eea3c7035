// The cost of the pixel effects and the lines in one run: softening and noise over a full
// 640 x 480 RGB565 screen against memcpy of the frame, and 1000 lines of random lengths in widths
// 1 to 5 against SDL2_gfx's lineRGBA / thickLineRGBA on a software SDL_Renderer over a surface
// of the same size; thick lines also through cairo's mask, the path they are checked against.
// Ratios of processor time, from the quickest repetition, print at the end:
//   build/primitives_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_times.h"
#include "draw/primitives/coverage.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"

namespace {

// Each contender is timed by a benchmark of its own, and the reporter pairs the times afterwards
// by looking them up under the benchmarks' names, so renaming a function or changing its arguments
// means changing the strings there too. The engine benchmarks share one screen, set up by
// whichever of them runs first, and both line benchmarks walk one shared list.
constexpr int kWidth = 640, kHeight = 480, kLines = 1000;

void StartEngine() {
  static bool started = false;
  // Later calls leave the screen and the random state as the previous benchmark left them.
  if (started) return;
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuDraw::Screen(kWidth, kHeight, 1);
  vuDraw::SetVSync(0);
  vuSystem::Srand(1);
  // Neighbouring pixels differ by 37 across and 11 down. The largest value, 639 * 37 + 479 * 11 =
  // 28912, fits in 16 bits.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      vuDraw::state.backBuffer->Row(y)[x] = static_cast<uint16_t>(x * 37 + y * 11);
  started = true;
}

// The same lines for both contenders: random ends on the screen, so lengths vary from 0 to
// the diagonal, and random colours.
struct Line {
  int x1, y1, x2, y2;
  uint8_t r, g, b;
};

const std::vector<Line>& Lines() {
  static std::vector<Line> lines;
  if (lines.empty()) {
    uint32_t seed = 2024;
    auto next = [&seed](int n) {
      // Unsigned arithmetic wraps by definition, so the fixed seed gives the same lines in every
      // run. The shift drops the lowest bits, which repeat after short periods in such a
      // generator.
      seed = seed * 1103515245 + 12345;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    // A braced list is evaluated from left to right, so the order of the draws is fixed too.
    for (int i = 0; i < kLines; ++i)
      lines.push_back({next(kWidth), next(kHeight), next(kWidth), next(kHeight),
                       static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)),
                       static_cast<uint8_t>(next(256))});
  }
  return lines;
}

void BM_MemcpyFrame(benchmark::State& st) {
  std::vector<uint16_t> a(kWidth * kHeight, 0x1234), b(kWidth * kHeight);
  for (auto _ : st) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint16_t));
    // Nothing reads the copy, so without these two calls the compiler could drop it.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

void BM_SoftenArea(benchmark::State& st) {
  StartEngine();
  for (auto _ : st) vuDraw::SoftenArea(0, 0, kWidth, kHeight);
}
BENCHMARK(BM_SoftenArea);

void BM_AddNoise(benchmark::State& st) {
  StartEngine();
  for (auto _ : st) vuDraw::AddNoise(0, 0, 0, kWidth, kHeight);
}
BENCHMARK(BM_AddNoise);

void BM_EngineLines(benchmark::State& st) {
  StartEngine();
  const int width = static_cast<int>(st.range(0));
  const std::vector<Line>& lines = Lines();
  for (auto _ : st)
    for (const Line& l : lines)
      vuDraw::DrawLine(l.x1, l.y1, l.x2, l.y2, l.r | l.g << 8 | l.b << 16, width);
}
BENCHMARK(BM_EngineLines)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

// The same thick lines stroked through cairo's coverage mask, the reference the traced lines
// match pixel for pixel.
void BM_MaskLines(benchmark::State& st) {
  StartEngine();
  const int width = static_cast<int>(st.range(0));
  const std::vector<Line>& lines = Lines();
  vuDraw::ForceMaskStrokes(true);
  for (auto _ : st)
    for (const Line& l : lines)
      vuDraw::DrawLine(l.x1, l.y1, l.x2, l.y2, l.r | l.g << 8 | l.b << 16, width);
  vuDraw::ForceMaskStrokes(false);
}
BENCHMARK(BM_MaskLines)->DenseRange(2, 5)->Unit(benchmark::kMicrosecond);

void BM_GfxLines(benchmark::State& st) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    st.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  const int width = static_cast<int>(st.range(0));
  const std::vector<Line>& lines = Lines();
  for (auto _ : st)
    for (const Line& l : lines) {
      if (width == 1)
        lineRGBA(renderer, l.x1, l.y1, l.x2, l.y2, l.r, l.g, l.b, 255);
      else
        thickLineRGBA(renderer, l.x1, l.y1, l.x2, l.y2, width, l.r, l.g, l.b, 255);
    }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_GfxLines)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double memcpyNs = CpuNs("BM_MemcpyFrame");
    std::printf("\nfull screen %dx%d, time as a multiple of memcpy of the frame (%.1f us):\n",
                kWidth, kHeight, memcpyNs / 1e3);
    for (const char* name : {"BM_SoftenArea", "BM_AddNoise"}) {
      const double ns = CpuNs(name);
      if (ns > 0 && memcpyNs > 0)
        std::printf("  %-14s %8.1f us  %6.2f x memcpy time  (speed %.3f of memcpy)\n", name,
                    ns / 1e3, ns / memcpyNs, memcpyNs / ns);
    }
    std::printf("%d lines of random length, engine against SDL2_gfx:\n", kLines);
    for (const char* width : {"1", "2", "3", "4", "5"}) {
      const double e = CpuNs(std::string("BM_EngineLines/") + width);
      const double g = CpuNs(std::string("BM_GfxLines/") + width);
      const double m = CpuNs(std::string("BM_MaskLines/") + width);
      if (e > 0 && g > 0)
        std::printf("  width %s: engine %.1f us, SDL2_gfx %.1f us, engine %.2f x as fast", width,
                    e / 1e3, g / 1e3, g / e);
      if (e > 0 && g > 0 && m > 0)
        std::printf("; through the mask %.1f us, %.2f x as fast", m / 1e3, g / m);
      if (e > 0 && g > 0) std::printf("\n");
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
