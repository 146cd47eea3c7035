// The cost of the blend members against memcpy, SDL's blended blits and pixman's OVER, in one
// run on a 640 x 480 RGB565 back buffer and a full-screen source whose pixels are transparent
// (0) in runs, half of them. Each member runs with each processor's kernels (0 baseline,
// 1 AVX2, 2 AVX-512). Also the blur (n = 4) and the glow (all eight rays) of a 64 x 64 sprite.
// Ratios of processor time, from the quickest repetition of each, are printed at the end:
//   build/blend_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(VU_HAVE_PIXMAN)
#include <pixman.h>
#endif

#include "bench_pixels.h"
#include "bench_times.h"
#include "draw/blend/blend_rows.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kSprite = 64;

// Opaque colours in runs of 40 pixels, every other run transparent; the background is opaque.
std::vector<uint16_t> Pattern(int w, int h, bool holes) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool clear = holes && ((x + y * 7) / 40) % 2 == 0;
      p[static_cast<size_t>(y) * w + x] =
          clear ? 0 : static_cast<uint16_t>(0x8410 + x * 33 + y * 2047);
    }
  return p;
}

struct Scene {
  int overlay = 0;
  int sprite = 0;
  std::vector<uint16_t> background;
};

const Scene& EngineScene() {
  static Scene s;
  if (s.overlay == 0) {
    vuPlatform::Select("headless");
    vuHeadless::SetDialogEcho(false);
    vuDraw::Screen(kWidth, kHeight, 1);
    vuDraw::SetVSync(0);
    s.overlay = vuDraw::CreateObject(kWidth, kHeight, 2);
    s.sprite = vuDraw::CreateObject(kSprite, kSprite, 2);
    SetPixels(vuDraw::ObjectSurface(s.overlay), Pattern(kWidth, kHeight, true));
    std::vector<uint16_t> sprite(kSprite * kSprite, 0);
    for (int y = 0; y < kSprite; ++y)  // a disc of light on transparent corners
      for (int x = 0; x < kSprite; ++x) {
        const int dx = x - 32, dy = y - 32;
        if (dx * dx + dy * dy < 30 * 30) sprite[y * kSprite + x] = static_cast<uint16_t>(0xC618);
      }
    SetPixels(vuDraw::ObjectSurface(s.sprite), sprite);
    s.background = Pattern(kWidth, kHeight, false);
  }
  SetPixels(vuDraw::state.backBuffer.get(), s.background);
  return s;
}

// DrawAlpha at 0.3 shows the mix in general; at one half it is the mean of the two pixels.
// DrawBrightness at 0.3 has no exact weight in 1/1024, as 0.5 has.
enum Member {
  kHalf,
  kAlpha,
  kAdd,
  kCrossFade,
  kSubtract,
  kBrightness,
  kGrey,
  kAlpha3,
  kBrightness3,
  kMembers
};
const char* const kMemberNames[kMembers] = {
    "DrawHalf",           "DrawAlpha 0.5", "DrawAdd",       "DrawCrossFade 16",  "DrawSubtract",
    "DrawBrightness 0.5", "DrawGrey",      "DrawAlpha 0.3", "DrawBrightness 0.3"};

void Run(Member m, int obj) {
  switch (m) {
    case kHalf:
      vuDraw::DrawHalf(0, 0, obj, 0, 0, kWidth, kHeight);
      break;
    case kAlpha:
      vuDraw::DrawAlpha(0, 0, 0.5f, obj, 0, 0, kWidth, kHeight);
      break;
    case kAlpha3:
      vuDraw::DrawAlpha(0, 0, 0.3f, obj, 0, 0, kWidth, kHeight);
      break;
    case kAdd:
      vuDraw::DrawAdd(0, 0, obj, 0, 0, kWidth, kHeight);
      break;
    case kCrossFade:
      vuDraw::DrawCrossFade(0, 0, 16, obj, 0, 0, kWidth, kHeight);
      break;
    case kSubtract:
      vuDraw::DrawSubtract(0, 0, obj, 0, 0, kWidth, kHeight);
      break;
    case kBrightness:
      vuDraw::DrawBrightness(0, 0, 0.5f, obj, 0, 0, kWidth, kHeight);
      break;
    case kGrey:
      vuDraw::DrawGrey(0, 0, obj, 0, 0, kWidth, kHeight);
      break;
    case kBrightness3:
      vuDraw::DrawBrightness(0, 0, 0.3f, obj, 0, 0, kWidth, kHeight);
      break;
    default:
      break;
  }
}

// Arguments: member, kernel set.
void BM_Blend(benchmark::State& state) {
  const Scene& s = EngineScene();
  const Member m = static_cast<Member>(state.range(0));
  if (!vuDraw::UseBlendKernelSet(static_cast<int>(state.range(1)))) {
    state.SkipWithError("the processor lacks this instruction set");
    return;
  }
  for (auto _ : state) {
    Run(m, s.overlay);
    benchmark::ClobberMemory();
  }
  vuDraw::UseBlendKernelSet(-1);
  state.SetLabel(kMemberNames[m]);
}
BENCHMARK(BM_Blend)->ArgsProduct({benchmark::CreateDenseRange(0, kMembers - 1, 1), {0, 1, 2}});

void BM_BlurSprite(benchmark::State& state) {
  const Scene& s = EngineScene();
  for (auto _ : state) {
    vuDraw::DrawBlur(100, 100, 4, s.sprite, 0, 0, kSprite, kSprite);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlurSprite)->Unit(benchmark::kMicrosecond);

// Shifts 0: the longest rays the sprite's light gives. The light piles up over the
// repetitions, which changes the sums but not the work.
void BM_GlowSprite(benchmark::State& state) {
  const Scene& s = EngineScene();
  for (auto _ : state) {
    vuDraw::DrawGlow(100, 100, 0, 0, 0, 0xFF, 1, s.sprite, 0, 0, kSprite, kSprite);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GlowSprite)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint16_t> from = Pattern(kWidth, kHeight, false), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

// ---- SDL's software blitter and pixman on the same pixels ---------------------------------------

SDL_Surface* SdlSurface(const std::vector<uint16_t>& pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * kWidth,
                kWidth * 2);
  return s;
}

// The source keeps 0 as its colour key, so SDL leaves the same pixels out as the engine.
void SdlBlend(benchmark::State& state, SDL_BlendMode mode, Uint8 alpha) {
  SDL_Surface* target = SdlSurface(Pattern(kWidth, kHeight, false));
  SDL_Surface* source = SdlSurface(Pattern(kWidth, kHeight, true));
  SDL_SetColorKey(source, SDL_TRUE, 0);
  SDL_SetSurfaceBlendMode(source, mode);
  SDL_SetSurfaceAlphaMod(source, alpha);
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
}
void BM_SdlAlpha(benchmark::State& state) { SdlBlend(state, SDL_BLENDMODE_BLEND, 128); }
BENCHMARK(BM_SdlAlpha);
void BM_SdlAdd(benchmark::State& state) { SdlBlend(state, SDL_BLENDMODE_ADD, 255); }
BENCHMARK(BM_SdlAdd);

#if defined(VU_HAVE_PIXMAN)
void BM_PixmanOver(benchmark::State& state) {
  std::vector<uint16_t> to = Pattern(kWidth, kHeight, false), from = Pattern(kWidth, kHeight, true);
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(to.data()), kWidth * 2);
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_r5g6b5, kWidth, kHeight, reinterpret_cast<uint32_t*>(from.data()), kWidth * 2);
  const pixman_color_t half{0, 0, 0, 0x8000};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  for (auto _ : state) {
    pixman_image_composite(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanOver);
#endif

// ---- ratios -------------------------------------------------------------------------------------

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double memcpyNs = CpuNs("BM_MemcpyFrame");
    const double sdlAlpha = CpuNs("BM_SdlAlpha");
    if (memcpyNs <= 0) return;
    std::printf(
        "\nfull-screen blends, speed relative to memcpy of the frame (and to SDL's alpha "
        "blit):\n");
    std::printf("%-20s %10s %10s %10s %12s %12s\n", "member", "baseline", "AVX2", "AVX-512",
                "base/SDL", "best/SDL");
    for (int m = 0; m < kMembers; ++m) {
      const std::string name = "BM_Blend/" + std::to_string(m);
      const double base = CpuNs(name + "/0"), wide = CpuNs(name + "/1");
      const double widest = CpuNs(name + "/2"), best = widest > 0 ? widest : wide;
      std::printf("%-20s %10.3f %10.3f %10.3f %12.2f %12.2f\n", kMemberNames[m], Of(memcpyNs, base),
                  Of(memcpyNs, wide), Of(memcpyNs, widest), Of(sdlAlpha, base), Of(sdlAlpha, best));
    }
    std::printf("SDL alpha 128 %.3f, SDL add %.3f, pixman OVER 50%% mask %.3f of memcpy\n",
                Of(memcpyNs, sdlAlpha), Of(memcpyNs, CpuNs("BM_SdlAdd")),
                Of(memcpyNs, CpuNs("BM_PixmanOver")));
    std::printf("64 x 64 sprite: DrawBlur n = 4 %.1f us, DrawGlow eight rays %.1f us\n",
                CpuNs("BM_BlurSprite") / 1e3, CpuNs("BM_GlowSprite") / 1e3);
  }

 private:
  // How many times as fast as the baseline (baseline time / time); 0 when either is missing.
  static double Of(double baselineNs, double ns) {
    return baselineNs > 0 && ns > 0 ? baselineNs / ns : 0.0;
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
