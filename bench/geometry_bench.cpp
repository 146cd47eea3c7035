// The geometric effects against their baselines, in one run on the same RGB565 pixels:
// - rotation: DrawRotated and DrawRotatedZoom of a 256 x 256 picture into a 640 x 480 frame at
//   30 degrees, against SDL_gfx's rotozoomSurface of the same picture plus the blit of its
//   result onto a 640 x 480 RGB565 surface (built when pkg-config finds SDL2_gfx);
// - the tunnel: DrawTunnel of the full 640 x 480 table, against memcpy of the frame;
// - the row effects: DrawWave and DrawTiledScroll over the full screen, against one keyed
//   full-screen copy.
// Ratios of processor time, from the quickest repetition of each, are printed at the end:
//   build/geometry_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_pixels.h"
#include "bench_times.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"
#if defined(VU_HAVE_SDL2_GFX)
#include <SDL2_rotozoom.h>
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480, kPicture = 256;

// A picture with no transparent pixel (a rotation draws all of it), and a full-screen one
// about half transparent, in runs, for the keyed copies and the row effects.
std::vector<uint16_t> Opaque(int w, int h) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(0x8410 + x * 3 + y * 5) | 1;
  return p;
}
std::vector<uint16_t> HalfClear(int w, int h) {
  std::vector<uint16_t> p = Opaque(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x + y * 7) / 40) % 2 == 0) p[static_cast<size_t>(y) * w + x] = 0;
  return p;
}

struct Objects {
  int picture = 0;  // 256 x 256, opaque
  int overlay = 0;  // 640 x 480, half transparent
};

Objects Engine() {
  static Objects objects;
  static bool started = false;
  if (!started) {
    vuPlatform::Select("headless");
    vuHeadless::SetDialogEcho(false);
    vuDraw::Screen(kWidth, kHeight, 1);
    vuDraw::SetVSync(0);
    objects.picture = vuDraw::CreateObject(kPicture, kPicture, 2);
    objects.overlay = vuDraw::CreateObject(kWidth, kHeight, 2);
    SetPixels(vuDraw::ObjectSurface(objects.picture), Opaque(kPicture, kPicture));
    SetPixels(vuDraw::ObjectSurface(objects.overlay), HalfClear(kWidth, kHeight));
    vuDraw::BuildTunnel(kPicture, kPicture, kWidth, kHeight, -1, -1, -1, 0, 0, 0);
    vuSystem::state.frameSeconds = 1.0f / 60;
    started = true;
  }
  return objects;
}

// ---- rotation -----------------------------------------------------------------------------------

void BM_DrawRotated(benchmark::State& state) {
  const Objects o = Engine();
  for (auto _ : state) {
    vuDraw::DrawRotated(0, 0, kWidth, kHeight, 30, o.picture, 0, 0, kPicture, kPicture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawRotated);

void BM_DrawRotatedZoom(benchmark::State& state) {
  const Objects o = Engine();
  for (auto _ : state) {
    vuDraw::DrawRotatedZoom(0, 0, kWidth, kHeight, 30, 1.0f, o.picture, 0, 0, kPicture, kPicture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawRotatedZoom);

#if defined(VU_HAVE_SDL2_GFX)
// rotozoomSurface of the RGB565 picture (SDL_gfx turns it into 32-bit pixels first), then the
// blit of the turned picture, centred, onto the RGB565 frame.
void SdlGfxRotate(benchmark::State& state, int smooth) {
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, kPicture, kPicture, 16, SDL_PIXELFORMAT_RGB565);
  const std::vector<uint16_t> pixels = Opaque(kPicture, kPicture);
  for (int y = 0; y < kPicture; ++y)
    std::memcpy(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch,
                pixels.data() + y * kPicture, kPicture * 2);
  SDL_Surface* frame =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565);
  for (auto _ : state) {
    SDL_Surface* turned = rotozoomSurface(picture, 30, 1.0, smooth);
    SDL_Rect to{(kWidth - turned->w) / 2, (kHeight - turned->h) / 2, turned->w, turned->h};
    SDL_BlitSurface(turned, nullptr, frame, &to);
    SDL_FreeSurface(turned);
    benchmark::ClobberMemory();
  }
  state.SetLabel(smooth ? "smooth" : "nearest");
  SDL_FreeSurface(frame);
  SDL_FreeSurface(picture);
}
void BM_SdlGfxRotozoom(benchmark::State& state) { SdlGfxRotate(state, SMOOTHING_OFF); }
BENCHMARK(BM_SdlGfxRotozoom);
void BM_SdlGfxRotozoomSmooth(benchmark::State& state) { SdlGfxRotate(state, SMOOTHING_ON); }
BENCHMARK(BM_SdlGfxRotozoomSmooth);
#endif

// ---- tunnel and the frame copy ------------------------------------------------------------------

void BM_DrawTunnel(benchmark::State& state) {
  const Objects o = Engine();
  int offset = 0;
  for (auto _ : state) {
    vuDraw::DrawTunnel(0, 0, offset, offset * 3, o.picture);
    offset = (offset + 1) & 255;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTunnel);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint16_t> from = Opaque(kWidth, kHeight), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

// ---- row effects --------------------------------------------------------------------------------

void BM_KeyedCopy(benchmark::State& state) {
  const Objects o = Engine();
  for (auto _ : state) {
    vuDraw::Draw(0, 0, o.overlay, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeyedCopy);

void BM_DrawWave(benchmark::State& state) {
  const Objects o = Engine();
  for (auto _ : state) {
    vuDraw::DrawWave(0, 0, 12, 2, 90, o.overlay, 0, 0, kWidth, kHeight, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWave);

void BM_DrawTiledScroll(benchmark::State& state) {
  const Objects o = Engine();
  for (auto _ : state) {
    vuDraw::DrawTiledScroll(-40, 25, o.overlay, 0, 0, 64, 48);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTiledScroll);

// ---- ratios -------------------------------------------------------------------------------------

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double memcpyNs = CpuNs("BM_MemcpyFrame");
    std::printf("\n");
    if (memcpyNs <= 0) return;
    auto ofMemcpy = [&](const char* name) {
      const double ns = CpuNs(name);
      return ns > 0 ? memcpyNs / ns : 0.0;
    };
    std::printf("as a fraction of memcpy of the 640 x 480 frame (memcpy time / its time):\n");
    for (const char* name : {"BM_DrawRotated", "BM_DrawRotatedZoom", "BM_SdlGfxRotozoom",
                             "BM_SdlGfxRotozoomSmooth", "BM_DrawTunnel"})
      if (CpuNs(name) > 0) std::printf("  %-24s %8.4f\n", name, ofMemcpy(name));
    const double gfx = CpuNs("BM_SdlGfxRotozoom");
    if (gfx > 0) {
      std::printf("rotation, times as fast as SDL_gfx rotozoom + blit (goal 4):\n");
      std::printf("  DrawRotated %.2f, DrawRotatedZoom %.2f\n", gfx / CpuNs("BM_DrawRotated"),
                  gfx / CpuNs("BM_DrawRotatedZoom"));
    }
    std::printf("tunnel: %.3f of memcpy (goal 0.25 or better)\n", ofMemcpy("BM_DrawTunnel"));
    const double keyed = CpuNs("BM_KeyedCopy");
    if (keyed > 0)
      std::printf(
          "row effects, cost relative to one keyed full-screen copy (goal 1.5 at most):\n"
          "  DrawWave %.2f, DrawTiledScroll %.2f\n",
          CpuNs("BM_DrawWave") / keyed, CpuNs("BM_DrawTiledScroll") / keyed);
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
