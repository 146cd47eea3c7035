// The window-surface scaler: a 640 x 480 RGB565 frame widened to 32 bits and scaled twice its
// size, into a 1280 x 960 window and into a 1280 x 1024 full screen (bars above and below), and
// stretched to 1440 x 1080 in a 1920 x 1080 full screen; against memcpy of the 1280 x 960 output
// and SDL's own way (SDL_BlitScaled from a 565 surface into an XRGB8888 surface of that size),
// and a variant of the scaler with two byte-indexed colour tables in place of the one big one.
// Ratios of processor time, from the quickest repetition, are printed at the end:
//   build/present_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_times.h"
#include "platform/sdl/frame_scale.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::vector<uint16_t> Frame() {
  std::vector<uint16_t> p(static_cast<size_t>(kWidth) * kHeight);
  uint32_t seed = 12345;
  for (uint16_t& v : p) {
    seed = seed * 214013 + 2531011;
    v = static_cast<uint16_t>(seed >> 16);
  }
  return p;
}

struct Output {
  int w, h;
};
const Output kOutputs[] = {{1280, 960}, {1280, 1024}, {1920, 1080}};

void BM_Scale(benchmark::State& state) {
  const Output o = kOutputs[state.range(0)];
  const std::vector<uint16_t> frame = Frame();
  std::vector<uint32_t> out(static_cast<size_t>(o.w) * o.h);
  vuPlatform::ColourTable colours;
  vuPlatform::BuildColourTable(&colours, false, 16, 8, 0, 0);
  vuPlatform::FrameScaler scaler;
  scaler.Prepare(kWidth, kHeight, vuPlatform::FitPicture(kWidth, kHeight, o.w, o.h, false));
  for (auto _ : state) {
    scaler.Scale(frame.data(), kWidth, colours, reinterpret_cast<uint8_t*>(out.data()), o.w * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The same doubling through two tables by the pixel's high and low byte (2 KB, ORed): every
// bit of the colour copies one bit of the pixel, so the halves' parts combine.
void BM_ScaleByteTables(benchmark::State& state) {
  const std::vector<uint16_t> frame = Frame();
  std::vector<uint32_t> out(static_cast<size_t>(kWidth) * 2 * kHeight * 2);
  vuPlatform::ColourTable colours;
  vuPlatform::BuildColourTable(&colours, false, 16, 8, 0, 0);
  uint32_t high[256], low[256];
  for (uint32_t b = 0; b < 256; ++b) {
    high[b] = colours.colour[b << 8];
    low[b] = colours.colour[b];
  }
  const size_t outW = kWidth * 2;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      const uint16_t* src = frame.data() + static_cast<size_t>(y) * kWidth;
      uint32_t* row = out.data() + static_cast<size_t>(y) * 2 * outW;
      uint32_t* dst = row;
      for (int x = 0; x < kWidth; ++x, dst += 2)
        dst[0] = dst[1] = high[src[x] >> 8] | low[src[x] & 0xFF];
      std::memcpy(row + outW, row, outW * 4);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_MemcpyOutput(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(1280) * 960 * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void BM_SdlBlitScaled(benchmark::State& state) {
  std::vector<uint16_t> frame = Frame();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kWidth, kHeight, 16,
                                                        kWidth * 2, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_XRGB8888);
  if (src == nullptr || dst == nullptr) {
    state.SkipWithError(SDL_GetError());
  } else {
    SDL_Rect to{0, 0, 1280, 960};
    for (auto _ : state) {
      SDL_BlitScaled(src, nullptr, dst, &to);
      benchmark::DoNotOptimize(dst->pixels);
      benchmark::ClobberMemory();
    }
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

BENCHMARK(BM_Scale)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleByteTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOutput)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlBlitScaled)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double copy = CpuNs("BM_MemcpyOutput");
    const double sdl = CpuNs("BM_SdlBlitScaled");
    if (copy <= 0) return;
    std::printf("\nprocessor time against memcpy of 1280 x 960 x 4 bytes (%.0f us)%s:\n",
                copy / 1e3, sdl > 0 ? " and SDL_BlitScaled" : "");
    const char* names[] = {"640x480 -> 1280x960 window", "640x480 -> 1280x1024 full screen",
                           "640x480 -> 1920x1080 full screen (1440x1080)"};
    for (int i = 0; i < 3; ++i) {
      const double ns = CpuNs("BM_Scale/" + std::to_string(i));
      if (ns <= 0) continue;
      std::printf("  %-46s %8.0f us  %5.2f x memcpy", names[i], ns / 1e3, ns / copy);
      if (sdl > 0) std::printf("  %5.1f times quicker than SDL", sdl / ns);
      std::printf("\n");
    }
    const double bytes = CpuNs("BM_ScaleByteTables");
    if (bytes > 0 && CpuNs("BM_Scale/0") > 0)
      std::printf("  two 256-entry tables in place of one 65536-entry one: %.2f x the time\n",
                  bytes / CpuNs("BM_Scale/0"));
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
