// The sdl audio device: one SDL output device pulling the engine's mix from SDL's audio
// thread. It may be opened early, on a thread of its own while the window is made, and taken
// over by the engine's open later. A watchdog thread notices a device that has gone
// (unplugged) and reopens the default one when it can, so the frame loop never waits on the
// sound system.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio_backend.h"
#include "platform/threads.h"
#include "platform/trace.h"

namespace {

// Small enough for effects to follow the picture closely (23 ms at 44.1 kHz), large enough
// for the mix not to starve on a busy machine.
constexpr int kWantedFrames = 1024;
constexpr auto kWatchInterval = std::chrono::milliseconds(500);

struct Device {
  std::mutex lock;  // guards id and the watchdog's stop flag; the callback never takes it
  SDL_AudioDeviceID id = 0;
  vuPlatform::AudioFormat format;
  // nullptr while an early-opened device waits to be taken over: it plays silence.
  std::atomic<vuPlatform::AudioFill> fill{nullptr};
  int frameBytes = 4;
  int frames = 0;
  bool stopping = false;
  std::condition_variable wake;
  vuPlatform::ThreadId watchdog = 0;
  // The early open: the thread, and what it found (set before it ends, read after the join).
  vuPlatform::ThreadId opener = 0;
  bool prepared = false;  // an early open ran and nobody has taken its outcome yet
  bool known = false;     // the early open's outcome is in (under lock)
  bool preparedOpen = false;
  std::condition_variable outcome;  // signalled when known is set
  bool started = false;  // SDL's audio is started by us (and must be stopped once)
};
// Never destroyed: a program ended by exit() from elsewhere (Xlib does so when the display
// goes) must not destroy threads that still run; the system ends them with the process.
Device& device = *new Device;

// ---- ALSA's own complaints ------------------------------------------------------------------

// Without a sound card, ALSA prints eight "ALSA lib ..." lines of its configuration trouble,
// which look like a crash to a player. SDL loads ALSA by itself; the engine takes the same
// library first and silences its error reports from the first start of SDL's audio on, and says
// in one line of its own what matters. They stay silenced: SDL's device-watching thread calls
// into ALSA on its own schedule, also after an open on another thread has finished.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);

AlsaSetHandler AlsaHandlerSetter() {
  static AlsaSetHandler setter = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept for SDL to share
    return alsa ? reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))
                : nullptr;
  }();
  return setter;
}

// Made before each start of SDL's audio: ALSA keeps quiet from then on (installed once).
struct QuietAlsa {
  QuietAlsa() {
    static const bool installed = [] {
      if (AlsaHandlerSetter()) AlsaHandlerSetter()(SilentAlsaError);
      return true;
    }();
    (void)installed;
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;
};

void SayPlayingSilently() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "vu: no audio device: playing silently\n");
}

void Callback(void*, Uint8* stream, int len) {
  vuPlatform::AudioFill fill = device.fill.load(std::memory_order_acquire);
  int frames = len / device.frameBytes;
  if (fill == nullptr) {
    std::memset(stream, device.format.bits == 8 ? 0x80 : 0, static_cast<size_t>(len));
  } else if (frames > 0) {
    fill(stream, frames);
  }
}

// Opens the default device in the wanted format; SDL converts to whatever the hardware takes.
// Called with device.lock held.
bool OpenDevice() {
  QuietAlsa quiet;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = device.format.rate;
  want.format = device.format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(device.format.channels);
  want.samples = kWantedFrames;
  want.callback = Callback;
  device.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device.id == 0) return false;
  device.frames = have.samples;
  SDL_PauseAudioDevice(device.id, 0);
  return true;
}

void Watch() {
  std::unique_lock<std::mutex> guard(device.lock);
  while (!device.stopping) {
    device.wake.wait_for(guard, kWatchInterval);
    if (device.stopping) break;
    if (device.id != 0 && SDL_GetAudioDeviceStatus(device.id) != SDL_AUDIO_STOPPED) continue;
    if (device.id != 0) SDL_CloseAudioDevice(device.id);  // gone: let go of it
    device.id = 0;
    OpenDevice();  // the mix stays silent until a device answers
  }
}

// Starts SDL's audio and opens the default device in device.format; on failure nothing is
// left started. The caller holds no lock.
bool StartAndOpen() {
  bool started = false;
  {
    QuietAlsa quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!started) return false;
  std::unique_lock<std::mutex> guard(device.lock);
  if (OpenDevice()) {
    device.started = true;
    return true;
  }
  guard.unlock();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Waits for an early open still running. Every other start or stop of an SDL subsystem comes
// after this (SDL counts them without a lock), so none runs on two threads at once.
void FinishOpener() {
  vuPlatform::JoinThread(device.opener);
  device.opener = 0;
}

void StopWatching() {
  {
    std::lock_guard<std::mutex> guard(device.lock);
    device.stopping = true;
  }
  device.wake.notify_all();
}

void StartWatching() {
  // Without a thread nothing watches: a device that goes stays silent.
  device.watchdog = vuPlatform::StartLoopThread("vu audio watch", Watch, StopWatching);
}

// Says whether the device is open as soon as that is known. Without a device SDL's audio is
// stopped again afterwards, which waits for SDL's device-watching thread (up to a tenth of a
// second): nobody waits for that part.
void EarlyOpen(bool ownThread) {
  bool started = false;
  {
    QuietAlsa quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  std::unique_lock<std::mutex> guard(device.lock);
  const bool open = started && OpenDevice();
  device.started = open;
  device.preparedOpen = open;
  device.known = true;
  guard.unlock();
  device.outcome.notify_all();
  vuPlatform::TraceStartup(open ? "audio device open" : "no audio device");
  if (started && !open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // What SDL keeps for this thread (its error text) goes with it.
  if (ownThread) SDL_TLSCleanup();
}

// Waits until the early open knows whether there is a device.
void AwaitOutcome() {
  std::unique_lock<std::mutex> guard(device.lock);
  device.outcome.wait(guard, [] { return device.known; });
}

// SDL counts its started subsystems without a lock: while the early open runs, the main thread
// only makes the window, and starts or stops no subsystem (the backend's own start-up is done).
void Prepare(const vuPlatform::AudioFormat& format) {
  FinishOpener();
  if (device.prepared || device.id != 0) return;
  device.format = format;
  device.fill.store(nullptr, std::memory_order_release);
  device.frameBytes = vuPlatform::AudioFrameBytes(format);
  device.stopping = false;
  device.preparedOpen = false;
  device.known = false;
  device.prepared = true;
  // Without a thread to be had the device is opened here.
  const std::thread::id caller = std::this_thread::get_id();
  device.opener = vuPlatform::StartThread(
      "vu audio open", [caller] { EarlyOpen(std::this_thread::get_id() != caller); });
}

void Close();

// Takes the early open's outcome over: true with its device playing the fill, false with no
// device (said once), or not taken (*taken false) when it was made for another format.
bool TakePrepared(const vuPlatform::AudioFormat& format, vuPlatform::AudioFill fill, bool* taken) {
  *taken = false;
  if (!device.prepared) return false;
  AwaitOutcome();
  const vuPlatform::AudioFormat& had = device.format;
  bool same = had.rate == format.rate && had.channels == format.channels && had.bits == format.bits;
  if (!same) {
    Close();  // the device in the other format goes; the caller opens its own
    return false;
  }
  device.prepared = false;
  *taken = true;
  if (!device.preparedOpen) {
    SayPlayingSilently();  // the opener may still be stopping SDL's audio: joined later
    return false;
  }
  FinishOpener();  // it has nothing left to do
  device.fill.store(fill, std::memory_order_release);
  StartWatching();
  return true;
}

bool Open(const vuPlatform::AudioFormat& format, vuPlatform::AudioFill fill) {
  bool taken = false;
  bool open = TakePrepared(format, fill, &taken);
  if (taken) return open;
  FinishOpener();  // an open that found no device may still be stopping SDL's audio
  device.format = format;
  device.fill.store(fill, std::memory_order_release);
  device.frameBytes = vuPlatform::AudioFrameBytes(format);
  device.stopping = false;
  if (!StartAndOpen()) {
    SayPlayingSilently();
    return false;
  }
  StartWatching();
  return true;
}

void Close() {
  FinishOpener();
  device.prepared = false;
  StopWatching();
  vuPlatform::JoinThread(device.watchdog);
  device.watchdog = 0;
  if (device.id != 0) SDL_CloseAudioDevice(device.id);  // waits for a running callback
  device.id = 0;
  if (device.started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device.started = false;
}

// An early open nobody took over: its device goes before SDL stops.
void DropPrepared() {
  FinishOpener();
  if (device.prepared) Close();
}

int BufferFrames() {
  std::lock_guard<std::mutex> guard(device.lock);
  return device.frames;
}

void Sync() {}

// A device of its own, fed through SDL's queue; returns once the queue has drained (or after
// the sound's length and a second more, should the device stop taking samples).
void PlayBlocking(const vuPlatform::AudioFormat& format, const uint8_t* samples, size_t bytes) {
  FinishOpener();
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = format.rate;
  want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = kWantedFrames;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (id != 0) {
    size_t frameBytes = static_cast<size_t>(vuPlatform::AudioFrameBytes(format));
    bytes -= bytes % frameBytes;
    Uint64 limit = SDL_GetTicks64() + 1000 + bytes / frameBytes * 1000 / format.rate;
    if (bytes > 0 && SDL_QueueAudio(id, samples, static_cast<Uint32>(bytes)) == 0) {
      SDL_PauseAudioDevice(id, 0);
      while (SDL_GetQueuedAudioSize(id) > 0 && SDL_GetTicks64() < limit) SDL_Delay(10);
      SDL_Delay(static_cast<Uint32>(kWantedFrames * 1000 / format.rate));  // the last buffer
    }
    SDL_CloseAudioDevice(id);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Reset() {
  FinishOpener();
  if (device.id != 0 || device.watchdog != 0 || device.prepared) Close();
}

}  // namespace

namespace vuPlatform {
void AwaitSdlAudioOpen() { FinishOpener(); }

const AudioBackend sdlAudio = {Open, Close, BufferFrames, Sync, PlayBlocking, Reset, Prepare,
                                DropPrepared};
}  // namespace vuPlatform
