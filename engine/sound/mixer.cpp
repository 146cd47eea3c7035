// The mixer's buffers and its mixing loop. Each voice walks its samples with a 32.32 fixed-
// point position and step (its frequency over the output rate), interpolates linearly
// between neighbouring frames and adds gain-scaled samples into a 32-bit accumulator; the
// sum is saturated to the output format once, after every voice and the music.
#include "sound/mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace vuSound {

static_assert(std::endian::native == std::endian::little,
              "sample data is read in the byte order of WAVE files");

namespace {

constexpr uint32_t kMinBufferBytes = 4;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// A source sample scaled to the 16-bit range: 8-bit samples are unsigned around 128.
template <bool k16>
inline int32_t Read(const uint8_t* data, uint32_t index) {
  if constexpr (k16) {
    return reinterpret_cast<const int16_t*>(data)[index];
  } else {
    return (static_cast<int32_t>(data[index]) - 128) * 256;
  }
}

// Mixes `count` output frames of one voice, with no end in sight: every frame read and the
// one after it lie inside the data. Gains have 16 fractional bits; the interpolation weight
// has 15, so (b - a) * weight stays inside 32 bits.
template <int kSource, bool k16, int kOut>
void Run(const uint8_t* data, uint64_t* position, uint64_t step, int32_t* acc, int count,
         int32_t gainLeft, int32_t gainRight) {
  uint64_t pos = *position;
  const int32_t gainMono = (gainLeft + gainRight) >> 1;
  for (int n = 0; n < count; ++n) {
    const uint32_t i = static_cast<uint32_t>(pos >> 32) * kSource;
    const int32_t weight = static_cast<int32_t>((pos >> 17) & 0x7FFF);
    int32_t s[kSource];
    for (int c = 0; c < kSource; ++c) {
      const int32_t a = Read<k16>(data, i + c);
      const int32_t b = Read<k16>(data, i + kSource + c);
      s[c] = a + (((b - a) * weight) >> 15);
    }
    if constexpr (kOut == 2) {
      acc[0] += (s[0] * gainLeft) >> 16;
      acc[1] += (s[kSource - 1] * gainRight) >> 16;
    } else if constexpr (kSource == 1) {
      acc[0] += (s[0] * gainMono) >> 16;
    } else {
      acc[0] += (((s[0] * gainLeft) >> 16) + ((s[1] * gainRight) >> 16)) >> 1;
    }
    acc += kOut;
    pos += step;
  }
  *position = pos;
}

using Kernel = void (*)(const uint8_t*, uint64_t*, uint64_t, int32_t*, int, int32_t, int32_t);

// [source channels - 1][16-bit][output channels - 1]
constexpr Kernel kKernels[2][2][2] = {
    {{Run<1, false, 1>, Run<1, false, 2>}, {Run<1, true, 1>, Run<1, true, 2>}},
    {{Run<2, false, 1>, Run<2, false, 2>}, {Run<2, true, 1>, Run<2, true, 2>}},
};

// Clips the sum once. The clip goes into a word array first, a loop the compiler turns into
// packed saturating instructions, and is then copied to the output bytes in one go. There is
// no limiter: every sum within full scale goes out exactly as mixed, and one that is not has
// no sample nearer to it than full scale, so the clip is all a stage that leaves in-range
// sums alone could do. Headroom is the sounds' own levels' business.
void Saturate(const int32_t* acc, int samples, int bits, uint8_t* out) {
  int16_t words[Mixer::kBlockFrames * 2];
  for (int i = 0; i < samples; ++i)
    words[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
  if (bits == 16) {
    std::memcpy(out, words, static_cast<size_t>(samples) * 2);
    return;
  }
  for (int i = 0; i < samples; ++i) out[i] = static_cast<uint8_t>((words[i] >> 8) + 128);
}

}  // namespace

int32_t GainOf(int32_t hundredths) {
  if (hundredths <= kSilentVolume) return 0;
  if (hundredths >= 0) return kUnityGain;
  return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, hundredths / 2000.0)));
}

struct Mixer::Voice {
  std::vector<int16_t> storage;  // the buffer's bytes, in 16-bit words so 16-bit reads align
  uint32_t size = 0;             // bytes
  uint32_t frames = 0;           // whole frames in size
  int channels = 1;
  bool sixteen = false;
  int blockAlign = 1;
  uint32_t ownFrequency = 0;
  uint32_t frequency = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t gainLeft = kUnityGain;
  int32_t gainRight = kUnityGain;
  uint64_t pos = 0;   // frames, 32.32 fixed point
  uint64_t step = 0;  // frames per output frame, 32.32
  bool looping = false;
  int playIndex = -1;  // place in playing_, -1 while stopped

  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(storage.data()); }
  void UpdateGains() {
    gainLeft = GainOf(volume - std::max(pan, 0));
    gainRight = GainOf(volume + std::min(pan, 0));
  }
};

Mixer::Mixer() { playing_.reserve(1024); }
Mixer::~Mixer() = default;

bool Mixer::SetOutput(int rate, int channels, int bits) {
  if (rate < static_cast<int>(kMinFrequency) || rate > static_cast<int>(kMaxFrequency))
    return false;
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  rate_ = rate;
  channels_ = channels;
  bits_ = bits;
  for (auto& v : voices_)
    if (v) UpdateStep(v.get());
  return true;
}

int Mixer::OutputRate() const {
  std::lock_guard<std::mutex> guard(lock_);
  return rate_;
}
int Mixer::OutputChannels() const {
  std::lock_guard<std::mutex> guard(lock_);
  return channels_;
}
int Mixer::OutputBits() const {
  std::lock_guard<std::mutex> guard(lock_);
  return bits_;
}

void Mixer::SetMusic(MusicHook hook) {
  std::lock_guard<std::mutex> guard(lock_);
  music_ = hook;
}

void Mixer::UpdateStep(Voice* v) const {
  v->step = (static_cast<uint64_t>(v->frequency) << 32) / static_cast<uint64_t>(rate_);
}

int Mixer::CreateBuffer(const PcmFormat& f, uint32_t bytes) {
  if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2)) return 0;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return 0;
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return 0;
  if (f.samplesPerSec < kMinFrequency || f.samplesPerSec > kMaxFrequency) return 0;
  if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes) return 0;
  auto v = std::unique_ptr<Voice>(new (std::nothrow) Voice);
  if (!v) return 0;
  try {
    v->storage.assign((bytes + 1) / 2, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (f.bitsPerSample == 8) std::memset(v->bytes(), 0x80, bytes);  // 8-bit silence
  v->size = bytes;
  v->channels = f.channels;
  v->sixteen = f.bitsPerSample == 16;
  v->blockAlign = f.blockAlign;
  v->frames = bytes / f.blockAlign;
  v->ownFrequency = f.samplesPerSec;
  v->frequency = f.samplesPerSec;
  std::lock_guard<std::mutex> guard(lock_);
  UpdateStep(v.get());
  auto free = std::find(voices_.begin(), voices_.end(), nullptr);
  if (free == voices_.end()) free = voices_.insert(voices_.end(), nullptr);
  *free = std::move(v);
  return static_cast<int>(free - voices_.begin()) + 1;
}

Mixer::Voice* Mixer::Find(int handle) const {
  if (handle < 1 || handle > static_cast<int>(voices_.size())) return nullptr;
  return voices_[handle - 1].get();
}

void Mixer::ReleaseBuffer(int handle) {
  std::unique_ptr<Voice> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* v = Find(handle);
    if (v == nullptr) return;
    StopVoice(v);
    gone = std::move(voices_[handle - 1]);
  }  // the samples are freed outside the lock, so the mix never waits on it
}

void Mixer::ReleaseAll() {
  std::vector<std::unique_ptr<Voice>> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    playing_.clear();
    gone.swap(voices_);
  }
}

int Mixer::BufferCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v != nullptr; }));
}

bool Mixer::Lock(int handle, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1,
                 uint8_t** part2, uint32_t* size2) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr || offset >= v->size || bytes == 0 || bytes > v->size) return false;
  const uint32_t first = std::min(bytes, v->size - offset);
  *part1 = v->bytes() + offset;
  *size1 = first;
  *part2 = first < bytes ? v->bytes() : nullptr;
  *size2 = bytes - first;
  return true;
}

void Mixer::StartVoice(Voice* v) {
  if (v->playIndex >= 0) return;
  v->playIndex = static_cast<int>(playing_.size());
  playing_.push_back(v);
}

void Mixer::StopVoice(Voice* v) {
  if (v->playIndex < 0) return;
  Voice* last = playing_.back();
  playing_[v->playIndex] = last;
  last->playIndex = v->playIndex;
  playing_.pop_back();
  v->playIndex = -1;
}

bool Mixer::Play(int handle, bool looping) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr) return false;
  v->looping = looping;
  StartVoice(v);
  return true;
}

bool Mixer::Stop(int handle) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr) return false;
  StopVoice(v);
  return true;
}

bool Mixer::Playing(int handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  return v != nullptr && v->playIndex >= 0;
}

uint32_t Mixer::Position(int handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr || v->frames == 0) return 0;
  return static_cast<uint32_t>((v->pos >> 32) % v->frames) * static_cast<uint32_t>(v->blockAlign);
}

bool Mixer::SetPosition(int handle, uint32_t bytes) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr || bytes >= v->size) return false;
  v->pos = static_cast<uint64_t>(bytes / static_cast<uint32_t>(v->blockAlign)) << 32;
  return true;
}

bool Mixer::SetVolume(int handle, int32_t hundredths) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr) return false;
  v->volume = std::clamp(hundredths, kSilentVolume, 0);
  v->UpdateGains();
  return true;
}

bool Mixer::SetPan(int handle, int32_t hundredths) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr) return false;
  v->pan = std::clamp(hundredths, kSilentVolume, -kSilentVolume);
  v->UpdateGains();
  return true;
}

bool Mixer::SetFrequency(int handle, uint32_t hz) {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  if (v == nullptr) return false;
  v->frequency = hz == 0 ? v->ownFrequency : std::clamp(hz, kMinFrequency, kMaxFrequency);
  UpdateStep(v);
  return true;
}

uint32_t Mixer::Frequency(int handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  return v ? v->frequency : 0;
}

uint32_t Mixer::Size(int handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  Voice* v = Find(handle);
  return v ? v->size : 0;
}

// ---- mixing ------------------------------------------------------------------------------

// Mixes up to `frames` frames of one voice; false once a voice played once has reached its
// end (it then rests at position 0). The bulk runs through the kernel without bounds checks;
// only the last frame's interval, which interpolates towards the frame after the end (the
// first one when looping, itself otherwise), goes through a two-frame copy.
bool Mixer::MixVoice(Voice& v, int32_t* acc, int frames, int channels) {
  if (v.frames == 0) return v.looping;
  const Kernel kernel = kKernels[v.channels - 1][v.sixteen][channels - 1];
  const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
  const uint64_t last = static_cast<uint64_t>(v.frames - 1) << 32;
  const uint8_t* data = v.bytes();
  while (true) {
    if (v.pos >= end) {
      if (!v.looping) {
        v.pos = 0;
        return false;
      }
      v.pos %= end;
    }
    if (frames == 0) return true;
    int count = 1;
    if (v.pos < last) {
      const uint64_t left = (last - v.pos + v.step - 1) / v.step;
      count = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(frames), left));
      kernel(data, &v.pos, v.step, acc, count, v.gainLeft, v.gainRight);
    } else {
      int16_t pair[4] = {};
      uint8_t* p = reinterpret_cast<uint8_t*>(pair);
      const uint32_t next = v.looping ? 0 : v.frames - 1;
      std::memcpy(p, data + (v.frames - 1) * v.blockAlign, v.blockAlign);
      std::memcpy(p + v.blockAlign, data + next * v.blockAlign, v.blockAlign);
      uint64_t local = v.pos - last;
      kernel(p, &local, v.step, acc, 1, v.gainLeft, v.gainRight);
      v.pos = last + local;
    }
    acc += count * channels;
    frames -= count;
  }
}

void Mixer::Mix(uint8_t* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    int channels = 2;
    int bits = 16;
    int rate = 44100;
    MusicHook music = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      channels = channels_;
      bits = bits_;
      rate = rate_;
      music = music_;
      std::fill(accumulator_, accumulator_ + n * channels, 0);
      for (size_t i = 0; i < playing_.size();) {
        Voice* v = playing_[i];
        if (MixVoice(*v, accumulator_, n, channels))
          ++i;
        else
          StopVoice(v);  // the last voice moved into place i
      }
    }
    if (music) music(accumulator_, n, channels, rate);
    Saturate(accumulator_, n * channels, bits, out);
    out += n * channels * (bits / 8);
    frames -= n;
  }
}

}  // namespace vuSound
