// The recording of everything the device played, for the headless runner's --audio-out:
// kept as 44.1 kHz 16-bit stereo whatever the output format, and written as a WAVE file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "sound/device.h"
#include "sound/sound.h"

namespace vuSound {
namespace {

constexpr int kCaptureRate = 44100;
// A WAVE file counts its bytes in 32 bits; the recording stops short of that (3 hours).
constexpr size_t kMaxCaptureSamples = 0x7FFF0000u / 2;

struct Capture {
  std::mutex lock;  // the device may add blocks from its own thread
  bool running = false;
  std::vector<int16_t> samples;
  uint64_t phase = 0;  // 32.32 position in the incoming frames of the next captured frame
};
Capture capture;

int16_t Sample16(const uint8_t* frame, int channel, int bits) {
  if (bits == 8) return static_cast<int16_t>((frame[channel] - 128) * 256);
  int16_t v = 0;
  std::memcpy(&v, frame + 2 * channel, 2);
  return v;
}

void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void CaptureBlock(const uint8_t* out, int frames, int rate, int channels, int bits) {
  std::lock_guard<std::mutex> guard(capture.lock);
  if (!capture.running || rate <= 0) return;
  // Another output rate is brought to the recording's by taking the nearest earlier frame.
  const uint64_t step = (static_cast<uint64_t>(rate) << 32) / kCaptureRate;
  const uint64_t end = static_cast<uint64_t>(frames) << 32;
  const int frameBytes = channels * (bits / 8);
  for (; capture.phase < end; capture.phase += step) {
    if (capture.samples.size() + 2 > kMaxCaptureSamples) break;
    const uint8_t* frame = out + (capture.phase >> 32) * frameBytes;
    capture.samples.push_back(Sample16(frame, 0, bits));
    capture.samples.push_back(Sample16(frame, channels - 1, bits));
  }
  capture.phase -= std::min(capture.phase, end);
}

void ResetCapture() {
  std::lock_guard<std::mutex> guard(capture.lock);
  capture.running = false;
  capture.samples.clear();
  capture.samples.shrink_to_fit();
  capture.phase = 0;
}

bool CaptureRunning() {
  std::lock_guard<std::mutex> guard(capture.lock);
  return capture.running;
}

void StartCapture() {
  ResetCapture();
  std::lock_guard<std::mutex> guard(capture.lock);
  capture.running = true;
}

void CaptureFrame() { SyncOutput(); }

const std::vector<int16_t>& CapturedSamples() { return capture.samples; }

bool FinishCapture(const char* fileName) {
  SyncOutput();
  std::lock_guard<std::mutex> guard(capture.lock);
  capture.running = false;
  if (fileName == nullptr) return false;
  FILE* f = std::fopen(fileName, "wb");
  if (f == nullptr) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(capture.samples.size() * 2);
  uint8_t header[44] = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                        ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0,   0,   0,   0,   0,   0,
                        0,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
  PutLe32(header + 4, 36 + dataBytes);
  PutLe32(header + 24, kCaptureRate);
  PutLe32(header + 28, kCaptureRate * 4);
  PutLe32(header + 40, dataBytes);
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
  ok = ok && std::fwrite(capture.samples.data(), 1, dataBytes, f) == dataBytes;
  return std::fclose(f) == 0 && ok;
}

}  // namespace vuSound
