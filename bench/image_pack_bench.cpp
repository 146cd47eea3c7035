// The cost of loading a 640 x 480 picture from an image pack (vuDraw::LoadPack: search, pixel
// words through a staging object onto the target) against loading the same picture as a
// 24-bit BMP file (vuDraw::LoadObject), both into a new draw object that is released again,
// on the headless backend in one run. The ratio of processor time is printed at the end:
//   build/image_pack_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_times.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

void Put(std::string* s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP with a colour ramp, so no two neighbouring rows are alike.
std::string Picture() {
  const uint32_t rowSize = kWidth * 3;
  std::string s = "BM";
  Put(&s, 54 + rowSize * kHeight, 4);
  Put(&s, 0, 4);
  Put(&s, 54, 4);
  Put(&s, 40, 4);
  Put(&s, kWidth, 4);
  Put(&s, kHeight, 4);
  Put(&s, 1, 2);
  Put(&s, 24, 2);
  Put(&s, 0, 4);
  Put(&s, rowSize * kHeight, 4);
  Put(&s, 0, 16);
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) Put(&s, static_cast<uint32_t>(x * 0x010203 + y * 0x030201), 3);
  return s;
}

// The picture beside the executable, in a folder of its own, converted into a pack there.
struct Files {
  std::string folder = "vb" + std::to_string(getpid());
  std::string pack = folder + ".pak";
  std::string picture = folder + "/BENCH.BMP";

  Files() {
    vuPlatform::Select("headless");
    vuHeadless::SetDialogEcho(false);
    vuDraw::Screen(kWidth, kHeight, 1);
    vuHeadless::SetDesktopBits(32);
    const std::string dir = vuSystem::GetDirectory(0);
    const std::string folderPath = dir + folder;
    if (mkdir(folderPath.c_str(), 0700) != 0) std::perror(folderPath.c_str());
    const std::string bytes = Picture();
    std::FILE* f = std::fopen((dir + picture).c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    vuDraw::Convert(pack.c_str(), folder.c_str(), 1);
  }
  ~Files() {
    const std::string dir = vuSystem::GetDirectory(0);
    std::remove((dir + picture).c_str());
    std::remove((dir + pack).c_str());
    rmdir((dir + folder).c_str());
  }
};

Files& Fixture() {
  static Files files;
  return files;
}

void BM_LoadObjectBmp(benchmark::State& state) {
  const Files& files = Fixture();
  for (auto _ : state) {
    const int h = vuDraw::LoadObject(files.picture.c_str(), 2);
    if (h == 0) state.SkipWithError("the picture does not load");
    vuDraw::ReleaseObject(h);
  }
}
BENCHMARK(BM_LoadObjectBmp)->Unit(benchmark::kMicrosecond);

void BM_LoadPack(benchmark::State& state) {
  const Files& files = Fixture();
  vuSystem::MakeExePath(files.pack.c_str());
  for (auto _ : state) {
    const int h = vuDraw::LoadPack("bench.bmp", 2);
    if (h == 0) state.SkipWithError("the pack entry does not load");
    vuDraw::ReleaseObject(h);
  }
}
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double bmp = CpuNs("BM_LoadObjectBmp"), pack = CpuNs("BM_LoadPack");
    if (bmp <= 0 || pack <= 0) return;
    std::printf("640 x 480: LoadPack %.0f us, LoadObject of the BMP %.0f us; pack/BMP %.2f\n",
                pack / 1e3, bmp / 1e3, pack / bmp);
  }
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<RatioReporter>(argc, argv); }
