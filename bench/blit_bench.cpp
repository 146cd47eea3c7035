// The cost of the engine's copies against SDL's and memcpy, on the same RGB565 pixels in one
// run: a frame of 65 keyed 32 x 24 sprites plus one full-screen keyed copy with about half its
// pixels transparent (in long runs, and scattered one by one), and a full-screen opaque copy.
// Beside them, the same rectangles copied by a plain loop of vector stores with no key: what a
// keyed copy that writes every vector can reach at best.
// Also the cost of building the lookup tables and of presenting a frame without the wait (in a
// window and full screen; needs a display, e.g. under xvfb-run). Ratios of processor time, from
// the quickest repetition of each, are printed at the end; interleaved repetitions keep a busy
// machine fair to every contender:
//   build/blit_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/blit_bench --benchmark_filter=Present
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_pixels.h"
#include "bench_times.h"
#include "draw/blit_rows.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kSpriteW = 32, kSpriteH = 24, kSprites = 65;
constexpr double kScenePixels = kSprites * kSpriteW * kSpriteH + kWidth * kHeight;
constexpr double kFramePixels = kWidth * kHeight;
const char* const kPatternNames[2] = {"runs", "scattered"};

// Transparent (0) or an opaque colour: pattern 0 in runs of 40 pixels, pattern 1 each pixel
// on its own from a fixed random sequence; about half of either is transparent.
std::vector<uint16_t> Pattern(int w, int h, int pattern) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 214013 + 2531011;
      const bool clear = pattern == 0 ? ((x + y * 7) / 40) % 2 == 0 : ((seed >> 16) & 1) != 0;
      p[static_cast<size_t>(y) * w + x] = clear ? 0 : static_cast<uint16_t>(0x8410 + x + y);
    }
  return p;
}

struct Scene {
  int sprite = 0;
  int overlay = 0;
  int frame = 0;  // an opaque full-screen picture
};

// The engine's side: a headless screen and the three objects.
Scene EngineScene(int pattern) {
  static bool started = false;
  if (!started) {
    vuPlatform::Select("headless");
    vuHeadless::SetDialogEcho(false);
    vuDraw::Screen(kWidth, kHeight, 1);
    vuDraw::SetVSync(0);
    started = true;
  }
  for (int h = vuDraw::kFirstLoadedObject; h < vuDraw::kDrawObjectCount; ++h)
    vuDraw::ReleaseObject(h);
  Scene s;
  s.sprite = vuDraw::CreateObject(kSpriteW, kSpriteH, 2);
  s.overlay = vuDraw::CreateObject(kWidth, kHeight, 2);
  s.frame = vuDraw::CreateObject(kWidth, kHeight, 2);
  SetPixels(vuDraw::ObjectSurface(s.sprite), Pattern(kSpriteW, kSpriteH, pattern));
  SetPixels(vuDraw::ObjectSurface(s.overlay), Pattern(kWidth, kHeight, pattern));
  SetPixels(vuDraw::ObjectSurface(s.frame), Pattern(kWidth, kHeight, 1));
  return s;
}

int SpriteX(int i) { return 100 + (i % 13) * 40; }
int SpriteY(int i) { return 24 + (i / 13) * 32; }

// Argument 1 picks the keyed copy's version: -1 the one the processor gets, 0 the baseline
// (SSE2), 1 AVX2, 2 AVX-512.
void BM_EngineKeyed(benchmark::State& state) {
  const Scene s = EngineScene(static_cast<int>(state.range(0)));
  if (!vuDraw::UseKeyedRectVariant(static_cast<int>(state.range(1)))) {
    state.SkipWithError("the processor lacks this version");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      vuDraw::Draw(SpriteX(i), SpriteY(i), s.sprite, 0, 0, kSpriteW, kSpriteH);
    vuDraw::Draw(0, 0, s.overlay, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  vuDraw::UseKeyedRectVariant(-1);
  state.SetLabel(kPatternNames[state.range(0)]);
}
BENCHMARK(BM_EngineKeyed)->ArgsProduct({{0, 1}, {-1, 0, 1, 2}});

// The ceiling of any keyed copy that writes every vector it reads: the same rectangles of the
// same surfaces copied with plain vector loads and stores and no key, 16 or 64 bytes a step.
// Argument: the vector's size in bytes. The 64-byte loop needs AVX-512.
#if defined(__x86_64__)
__attribute__((target("avx512f"))) void StoreLoop64(uint16_t* dst, int dstPitch,
                                                    const uint16_t* src, int srcPitch, int w,
                                                    int h) {
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch)
    for (int i = 0; i + 32 <= w; i += 32) _mm512_storeu_si512(dst + i, _mm512_loadu_si512(src + i));
}
void StoreLoop16(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h) {
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch)
    for (int i = 0; i + 8 <= w; i += 8) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      __asm__("" : "+x"(v));  // not turned into a call of memcpy
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    }
}

void BM_StoreLoop(benchmark::State& state) {
  const Scene s = EngineScene(0);
  const bool wide = state.range(0) == 64;
  __builtin_cpu_init();
  if (wide && !__builtin_cpu_supports("avx512f")) {
    state.SkipWithError("the processor lacks AVX-512");
    return;
  }
  const auto copy = wide ? StoreLoop64 : StoreLoop16;
  vuDraw::Surface* screen = vuDraw::state.backBuffer.get();
  const vuDraw::Surface* sprite = vuDraw::ObjectSurface(s.sprite);
  const vuDraw::Surface* overlay = vuDraw::ObjectSurface(s.overlay);
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      copy(screen->Row(SpriteY(i)) + SpriteX(i), screen->pitch, sprite->Row(0), sprite->pitch,
           kSpriteW, kSpriteH);
    copy(screen->Row(0), screen->pitch, overlay->Row(0), overlay->pitch, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StoreLoop)->Arg(16)->Arg(64);
#endif

void BM_EngineOpaque(benchmark::State& state) {
  const Scene s = EngineScene(0);
  for (auto _ : state) {
    vuDraw::DrawOpaque(0, 0, s.frame, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EngineOpaque);

// ---- SDL's software blitter on the same pixels --------------------------------------------------

SDL_Surface* SdlSurface(int w, int h, const std::vector<uint16_t>& pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * w, w * 2);
  return s;
}

void SdlKeyed(benchmark::State& state, bool rle) {
  const int pattern = static_cast<int>(state.range(0));
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* sprite = SdlSurface(kSpriteW, kSpriteH, Pattern(kSpriteW, kSpriteH, pattern));
  SDL_Surface* overlay = SdlSurface(kWidth, kHeight, Pattern(kWidth, kHeight, pattern));
  for (SDL_Surface* s : {sprite, overlay}) {
    SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_SetSurfaceRLE(s, rle ? 1 : 0);
    SDL_BlitSurface(s, nullptr, target, nullptr);  // encodes the runs before the timing
  }
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      SDL_Rect to{SpriteX(i), SpriteY(i), kSpriteW, kSpriteH};
      SDL_BlitSurface(sprite, nullptr, target, &to);
    }
    SDL_BlitSurface(overlay, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kPatternNames[pattern]);
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(overlay);
  SDL_FreeSurface(target);
}

void BM_SdlColorKey(benchmark::State& state) { SdlKeyed(state, false); }
BENCHMARK(BM_SdlColorKey)->Arg(0)->Arg(1);
void BM_SdlColorKeyRle(benchmark::State& state) { SdlKeyed(state, true); }
BENCHMARK(BM_SdlColorKeyRle)->Arg(0)->Arg(1);

void BM_SdlOpaque(benchmark::State& state) {
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* frame = SdlSurface(kWidth, kHeight, Pattern(kWidth, kHeight, 1));
  for (auto _ : state) {
    SDL_BlitSurface(frame, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(frame);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_SdlOpaque);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint16_t> from = Pattern(kWidth, kHeight, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

// ---- set-up and presentation --------------------------------------------------------------------

void BM_BuildTables(benchmark::State& state) {
  EngineScene(0);
  for (auto _ : state) {
    vuDraw::BuildSineTable();
    vuDraw::BuildPixelTables();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

// Present without the wait, on the sdl backend's real window (the scaling and the handing over
// to the display server, or the texture upload and render with VU_RENDERER=gpu): a window at
// scale 1 or 2, or full screen (argument 0). The engine's screen stays the one made headless.
void BM_PresentNoWait(benchmark::State& state) {
  const Scene s = EngineScene(0);
  vuDraw::DrawOpaque(0, 0, s.frame, 0, 0, kWidth, kHeight);
  if (!vuPlatform::Select("sdl")) {
    state.SkipWithError("no display (run under xvfb-run)");
    vuPlatform::Select("headless");
    return;
  }
  vuPlatform::WindowOptions options;
  options.fullScreen = state.range(0) == 0;
  options.scale = static_cast<int>(state.range(0));
  if (!vuPlatform::CreateMainWindow("blit bench", kWidth, kHeight, options)) {
    state.SkipWithError("no window");
  } else {
    vuDraw::SetVSync(0);
    for (auto _ : state) vuDraw::Present();
    vuPlatform::DestroyMainWindow();
  }
  vuPlatform::Select("headless");
}
// Registered in main only where a display is named: a skipped benchmark cannot be repeated.

// ---- ratios -------------------------------------------------------------------------------------

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    std::printf("\n");
    const double memcpyNs = CpuNs("BM_MemcpyFrame");
    if (memcpyNs > 0) PrintCopies(memcpyNs);
    if (CpuNs("BM_BuildTables") > 0)
      std::printf("lookup tables built in %.2f ms\n", CpuNs("BM_BuildTables") / 1e6);
    // Presenting hands work to the display server and the renderer's threads: wall time.
    const char* const presents[] = {"full screen", "window x1", "window x2"};
    for (int i = 0; i < 3; ++i) {
      const double present = WallNs("BM_PresentNoWait/" + std::to_string(i));
      if (present > 0)
        std::printf(
            "present without the wait, %s (wall time): %.1f us = %.1f %% of a 60 Hz frame\n",
            presents[i], present / 1e3, present / (1e9 / 60) * 100);
    }
  }

 private:
  // Speed as pixels per second, relative to memcpy moving the 640 x 480 frame.
  double Speed(const std::string& name, double pixels, double memcpyNs) {
    const double ns = CpuNs(name);
    return ns > 0 ? (pixels / ns) / (kFramePixels / memcpyNs) : 0.0;
  }

  void PrintCopies(double memcpyNs) {
    std::printf("keyed frame (65 sprites + full-screen copy), speed relative to memcpy:\n");
    std::printf("%-10s %8s %8s %8s %8s %8s %8s %14s %14s\n", "pattern", "engine", "SSE2", "AVX2",
                "AVX-512", "SDL key", "SDL RLE", "engine/SDL key", "engine/SDL RLE");
    for (int p = 0; p < 2; ++p) {
      const std::string arg = "/" + std::to_string(p);
      const double e = Speed("BM_EngineKeyed" + arg + "/-1", kScenePixels, memcpyNs);
      double versions[3];
      for (int v = 0; v < 3; ++v)
        versions[v] =
            Speed("BM_EngineKeyed" + arg + "/" + std::to_string(v), kScenePixels, memcpyNs);
      const double k = Speed("BM_SdlColorKey" + arg, kScenePixels, memcpyNs);
      const double r = Speed("BM_SdlColorKeyRle" + arg, kScenePixels, memcpyNs);
      std::printf("%-10s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %14.2f %14.2f\n", kPatternNames[p], e,
                  versions[0], versions[1], versions[2], k, r, k > 0 ? e / k : 0.0,
                  r > 0 ? e / r : 0.0);
    }
    std::printf(
        "the same rectangles with plain vector stores and no key: 16-byte %.3f, "
        "64-byte %.3f\n",
        Speed("BM_StoreLoop/16", kScenePixels, memcpyNs),
        Speed("BM_StoreLoop/64", kScenePixels, memcpyNs));
    std::printf("opaque full-screen copy: engine %.3f, SDL %.3f of memcpy\n",
                Speed("BM_EngineOpaque", kFramePixels, memcpyNs),
                Speed("BM_SdlOpaque", kFramePixels, memcpyNs));
  }
};

}  // namespace

int main(int argc, char** argv) {
  return benchtimes::Main<RatioReporter>(argc, argv, [] {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
      benchmark::RegisterBenchmark("BM_PresentNoWait", BM_PresentNoWait)
          ->Arg(1)
          ->Arg(2)
          ->Arg(0)
          ->Unit(benchmark::kMicrosecond);
    return true;
  });
}
