// The cost of text against one full-screen opaque copy measured in the same run: the HUD's
// text of a frame (one font, two colour changes, six short numbers), a 200-character smooth
// block and a 200-character laid-out block. Ratios are printed at the end; the HUD's goal is
// at most a quarter of the copy.
//   build/text_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_times.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Twenty characters, ten times.
std::string TwoHundredCharacters() {
  std::string s;
  for (int i = 0; i < 10; ++i) s += "吾輩は猫である。名前はまだ無い。Text";
  return s;
}

int Start() {
  static int frame = 0;
  if (frame != 0) return frame;
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuDraw::Screen(kWidth, kHeight, 1);
  vuDraw::SetVSync(0);
  frame = vuDraw::CreateObject(kWidth, kHeight, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(frame);
  for (size_t i = 0; i < s->pixels.size(); ++i)
    s->pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  vuDraw::DrawOpaque(0, 0, frame, 0, 0, kWidth, kHeight);
  return frame;
}

void BM_FullScreenOpaqueCopy(benchmark::State& state) {
  const int frame = Start();
  for (auto _ : state) {
    vuDraw::DrawOpaque(0, 0, frame, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullScreenOpaqueCopy);

// The HUD: score, high score and stage, a dark copy first and the light one a pixel up-right.
void BM_HudText(benchmark::State& state) {
  Start();
  int score = 12340;
  for (auto _ : state) {
    char numbers[3][16];
    std::snprintf(numbers[0], sizeof numbers[0], "%07d", score);
    std::snprintf(numbers[1], sizeof numbers[1], "%07d", 50000);
    std::snprintf(numbers[2], sizeof numbers[2], "%d", 12);
    vuDraw::CreateFont(1, 16, 0, 1, 0, 0);
    vuDraw::SetTextColors(0, 0, 1);
    vuDraw::PutText(100, 8, numbers[0]);
    vuDraw::PutText(340, 8, numbers[1]);
    vuDraw::PutText(580, 8, numbers[2]);
    vuDraw::SetTextColors(0xFFD7B2, 0, 1);
    vuDraw::PutText(101, 7, numbers[0]);
    vuDraw::PutText(341, 7, numbers[1]);
    vuDraw::PutText(581, 7, numbers[2]);
    vuDraw::DeleteFont();
    score += 10;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HudText);

void BM_SmoothBlock200(benchmark::State& state) {
  Start();
  const std::string text = TwoHundredCharacters();
  vuDraw::CreateSmoothFont(1, 16);
  vuDraw::SetTextColors(0xFFFFFF, 0x202040, 1);
  for (auto _ : state) {
    vuDraw::PutSmoothTextBlock(20, 20, 620, 460, text.c_str(), 0x100);
    benchmark::ClobberMemory();
  }
  vuDraw::DeleteSmoothFont();
}
BENCHMARK(BM_SmoothBlock200)->Unit(benchmark::kMicrosecond);

void BM_TextBlock200(benchmark::State& state) {
  Start();
  const std::string text = TwoHundredCharacters();
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0x202040, 1);
  for (auto _ : state) {
    vuDraw::PutTextBlock(20, 20, 620, 460, text.c_str(), 0x100);
    benchmark::ClobberMemory();
  }
  vuDraw::DeleteFont();
}
BENCHMARK(BM_TextBlock200)->Unit(benchmark::kMicrosecond);

// ---- ratios
// --------------------------------------------------------------------------------------

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double copy = CpuNs("BM_FullScreenOpaqueCopy");
    if (copy <= 0) return;
    std::printf("\nAgainst one full-screen opaque copy (%.1f us):\n", copy / 1000);
    Print("HUD text of a frame", "BM_HudText", copy, "goal: at most 0.25");
    Print("200-character smooth block", "BM_SmoothBlock200", copy, "");
    Print("200-character laid-out block", "BM_TextBlock200", copy, "");
  }

 private:
  void Print(const char* what, const char* name, double copy, const char* note) {
    const double ns = CpuNs(name);
    if (ns <= 0) return;
    std::printf("  %-30s %9.2f us  %7.3f x  %s\n", what, ns / 1000, ns / copy, note);
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
