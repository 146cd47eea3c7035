// The FluidSynth synthesiser and its soundfont: the search for a General MIDI font, loading on
// a background thread, and the one line on standard error when there is no font to be had.
#include "platform/midi_synth.h"
#include "platform/fluid_api.h"
#include "platform/trace.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <functional>
#include <set>

#include "platform/threads.h"

namespace vuPlatform {
namespace {

// The synthesiser's own level. FluidSynth's 0.2 leaves a full GM arrangement well below
// clipping; the engine scales the music further when it mixes.
constexpr double kSynthGain = 0.2;

constexpr int kPiano = 0;
constexpr int kStandardKit = 128 << 7;
constexpr int kChannels = 16;

struct Loader {
  enum Phase { kIdle, kLoading, kReady, kFailed };
  std::mutex lock;
  std::condition_variable ended;
  Phase phase = kIdle;
  bool pinning = false;  // a thread is reading the samples of wanted presets
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int fontId = -1;
  int rate = 0;  // the synthesiser's sample rate
  bool reverb = false;
  bool chorus = false;
  std::set<int> wanted;  // presets (bank << 7 | program) whose samples the music needs
  uint16_t onReset = 0;  // channels that keep the preset a reset gives them
  std::set<int> pinned;  // those already held in memory
  uint64_t wantedVersion = 0;
  uint64_t pinnedVersion = 0;
  bool stopping = false;  // the thread was asked to end early (shutdown, exit)
  ThreadId thread = 0;    // the loading or readying thread, joined before the next one starts
};
// Never destroyed: the audio thread may still render while the program exits.
Loader& loader = *new Loader;

// Set while a stop is asked of the loading or readying work: the font's reads then fail, so
// FluidSynth gives up the sample it decodes (an instrument of a compressed font can take a
// second) instead of finishing it. Read by FluidSynth's file reads, on whichever thread.
std::atomic<bool> refuseReads{false};

// FluidSynth's reads of the font, through stdio, refused while a stop is asked.
void* OpenFont(const char* path) { return std::fopen(path, "rb"); }
int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
  if (refuseReads.load(std::memory_order_relaxed)) return FLUID_FAILED;
  const size_t wanted = static_cast<size_t>(count);
  return std::fread(buffer, 1, wanted, static_cast<FILE*>(handle)) == wanted ? FLUID_OK
                                                                             : FLUID_FAILED;
}
int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
  return fseeko(static_cast<FILE*>(handle), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK
                                                                                      : FLUID_FAILED;
}
int CloseFont(void* handle) {
  return std::fclose(static_cast<FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellFont(void* handle) { return ftello(static_cast<FILE*>(handle)); }

bool Stopping() {
  std::lock_guard<std::mutex> guard(loader.lock);
  return loader.stopping;
}

void Stopped() {  // loader.lock held
  loader.stopping = false;
  refuseReads = false;
}

// Only work under way is asked: a thread that has finished (and is not yet joined) leaves the
// flags alone. The work clears them when it ends.
void AskToStop() {
  std::lock_guard<std::mutex> guard(loader.lock);
  if (loader.phase != Loader::kLoading && !loader.pinning) return;
  loader.stopping = true;
  refuseReads = true;
}


// The loading and readying work runs on one thread at a time; the thread before has finished
// its work when the next is wanted (the phase and pinning flags say so), so the join is short.
// Called without the loader's lock. Without a thread the work is done here.
void StartWork(const char* name, std::function<void()> work) {
  ThreadId previous = 0;
  {
    std::lock_guard<std::mutex> guard(loader.lock);
    previous = loader.thread;
    loader.thread = 0;
    Stopped();
  }
  JoinThread(previous);
  ThreadId id = StartThread(name, std::move(work), AskToStop);
  std::lock_guard<std::mutex> guard(loader.lock);
  if (loader.thread == 0) loader.thread = id;
}

// The library's table. Only reached where a synthesiser exists, which the table made.
const FluidApi& Api() { return *Fluid(); }

bool IsRegularFile(const std::string& path) {
  struct stat st = {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The fonts of one folder whose names end with the extension, in name order.
std::vector<std::string> FontsIn(const std::string& folder, const char* extension) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  size_t extLength = std::char_traits<char>::length(extension);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > extLength && name.compare(name.size() - extLength, extLength, extension) == 0)
      found.push_back(folder + "/" + name);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

uint32_t Le32(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// A file FluidSynth's own reader refuses goes on to other readers that complain on standard
// error in their own words; a file without a soundfont's RIFF layout (the INFO, sdta and pdta
// lists inside an "sfbk" form that fits the file) stops here instead.
bool LooksLikeSoundFont(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char head[12] = {};
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = size >= 12 && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(head, 1, 12, f) == 12 &&
       std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0 &&
       int64_t{Le32(head + 4)} + 8 <= size;
  int64_t end = ok ? int64_t{Le32(head + 4)} + 8 : 0;
  int64_t pos = 12;
  int lists = 0;
  while (ok && pos + 12 <= end) {
    ok = std::fseek(f, static_cast<long>(pos), SEEK_SET) == 0 && std::fread(head, 1, 12, f) == 12;
    int64_t length = Le32(head + 4);
    ok = ok && length <= end - pos - 8;
    if (ok && std::memcmp(head, "LIST", 4) == 0) {
      if (std::memcmp(head + 8, "INFO", 4) == 0) lists |= 1;
      if (std::memcmp(head + 8, "sdta", 4) == 0) lists |= 2;
      if (std::memcmp(head + 8, "pdta", 4) == 0) lists |= 4;
    }
    pos += 8 + length;
    // RIFF pads a chunk of odd length to an even one, but tools write soundfonts without the
    // pad byte, and FluidSynth reads them so: the pad is skipped only when a chunk follows it.
    if ((length & 1) != 0 && pos + 1 + 4 <= end) {
      unsigned char id[4] = {};
      const bool read =
          std::fseek(f, static_cast<long>(pos), SEEK_SET) == 0 && std::fread(id, 1, 4, f) == 4;
      if (read && std::memcmp(id, "LIST", 4) != 0) pos += 1;
    }
  }
  std::fclose(f);
  return ok && lists == 7;
}

// FluidSynth speaks to standard error on its own; the sequencer reports its failures itself.
void QuietFluidSynth() {
  Api().fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  Api().fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  Api().fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  Api().fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

void ApplyEffects(fluid_synth_t* synth, bool reverb, bool chorus) {
  Api().fluid_synth_reverb_on(synth, -1, reverb ? 1 : 0);
  Api().fluid_synth_chorus_on(synth, -1, chorus ? 1 : 0);
}

// Holds one preset's samples in memory; a preset the font lacks falls back as a program change
// would (a kit to the standard kit, an instrument to bank 0, then to the piano).
void Pin(fluid_synth_t* synth, int fontId, int preset, std::set<int>* pinned) {
  const int bank = preset >> 7, program = preset & 0x7F;
  int tries[3] = {preset, bank == 128 ? kStandardKit : program, kPiano};
  for (int candidate : tries) {
    if (pinned->count(candidate) != 0) return;
    if (Api().fluid_synth_pin_preset(synth, fontId, candidate >> 7, candidate & 0x7F) == FLUID_OK) {
      pinned->insert(candidate);
      return;
    }
  }
}

// A system reset; then the channels outside onReset let go of the piano or standard kit the
// reset selected for them, so that a piece without a piano holds no piano in memory.
void ResetChannels(fluid_synth_t* synth, uint16_t onReset) {
  Api().fluid_synth_system_reset(synth);
  for (int channel = 0; channel < kChannels; ++channel) {
    if ((onReset >> channel & 1) == 0) Api().fluid_synth_unset_program(synth, channel);
  }
}

// Readies the synthesiser for the wanted piece (the loader's lock is free while samples are
// read), off the audio thread: the renderer leaves the synthesiser alone until this ends. After
// the reset every channel selects piano or the standard kit; the channels that do not play
// them let them go, so that a piece without a piano holds no piano in memory.
void PrepareWanted() {
  std::unique_lock<std::mutex> guard(loader.lock);
  do {
    const uint64_t version = loader.wantedVersion;
    const std::set<int> wanted = loader.wanted;
    const uint16_t onReset = loader.onReset;
    std::set<int> pinned = loader.pinned;
    fluid_synth_t* synth = loader.synth;
    const int fontId = loader.fontId;
    guard.unlock();
    // The old piece's instruments go first, so that the two sets are never held at once.
    Api().fluid_synth_all_sounds_off(synth, -1);
    for (int channel = 0; channel < kChannels; ++channel) Api().fluid_synth_unset_program(synth, channel);
    for (auto it = pinned.begin(); it != pinned.end();) {
      if (wanted.count(*it) == 0) {
        Api().fluid_synth_unpin_preset(synth, fontId, *it >> 7, *it & 0x7F);
        it = pinned.erase(it);
      } else {
        ++it;
      }
    }
    ResetChannels(synth, onReset);
    bool stopped = false;
    for (int preset : wanted) {
      if ((stopped = Stopping())) break;  // the rest waits for the next ReadySynth
      Pin(synth, fontId, preset, &pinned);
    }
    guard.lock();
    loader.pinned = pinned;
    if (!stopped) loader.pinnedVersion = version;
    if (stopped) break;
  } while (loader.pinnedVersion != loader.wantedVersion);
  loader.pinning = false;
  Stopped();
  VU_TRACE_STARTUP_ONCE("first piece's instruments loaded");
  loader.ended.notify_all();
}

// The library is read here, on the loading thread, the first time music is wanted: without it
// (one line on standard error) there is no music and the program goes on.
// Gives up a load asked to stop: nothing is kept and the next StartSynth loads afresh.
void AbandonLoad(fluid_settings_t* settings, fluid_synth_t* synth) {
  if (synth != nullptr) Api().delete_fluid_synth(synth);
  if (settings != nullptr) Api().delete_fluid_settings(settings);
  std::lock_guard<std::mutex> guard(loader.lock);
  loader.phase = Loader::kIdle;
  Stopped();
  loader.ended.notify_all();
}

void Load(int sampleRate) {
  const bool library = Fluid() != nullptr;
  if (library && Stopping()) return AbandonLoad(nullptr, nullptr);
  if (!library) {
    TraceStartup("no FluidSynth");
    std::lock_guard<std::mutex> guard(loader.lock);
    loader.phase = Loader::kFailed;
    Stopped();
    loader.ended.notify_all();
    return;
  }
  VU_TRACE_STARTUP_ONCE("FluidSynth loaded");
  QuietFluidSynth();
  const char* wanted = std::getenv("VU_SOUNDFONT");
  if (wanted != nullptr && wanted[0] != '\0' && !IsRegularFile(wanted)) {
    std::fprintf(stderr, "vu: VU_SOUNDFONT names no soundfont file ('%s'); looking elsewhere\n",
                 wanted);
  }
  std::string font = FindSoundFont();
  if (Stopping()) return AbandonLoad(nullptr, nullptr);
  fluid_settings_t* settings = Api().new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  if (settings != nullptr && !font.empty()) {
    Api().fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    Api().fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    Api().fluid_settings_setint(settings, "synth.reverb.active", 0);
    Api().fluid_settings_setint(settings, "synth.chorus.active", 0);
    Api().fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Samples are read when a preset is selected or pinned, not all at start: a full GM font
    // is well over a hundred megabytes, and a piece uses a handful of its instruments.
    Api().fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = Api().new_fluid_synth(settings);
  }
  // The font is read through our own file reads, which a stop makes fail (tried first; the
  // library's own loader stays behind it).
  if (synth != nullptr) {
    if (fluid_sfloader_t* reader = Api().new_fluid_defsfloader(settings)) {
      Api().fluid_sfloader_set_callbacks(reader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
      Api().fluid_synth_add_sfloader(synth, reader);
    }
  }
  int fontId = FLUID_FAILED;
  if (synth != nullptr && LooksLikeSoundFont(font)) fontId = Api().fluid_synth_sfload(synth, font.c_str(), 0);
  if (Stopping()) return AbandonLoad(settings, synth);
  bool loaded = fontId != FLUID_FAILED;
  if (font.empty()) {
    std::fprintf(stderr,
                 "vu: no music: no General MIDI soundfont found (set VU_SOUNDFONT to a .sf2 file "
                 "or install fluid-soundfont-gm)\n");
  } else if (!loaded) {
    std::fprintf(stderr, "vu: no music: the soundfont '%s' cannot be loaded\n", font.c_str());
  }
  if (!loaded) {
    if (synth != nullptr) Api().delete_fluid_synth(synth);
    if (settings != nullptr) Api().delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
  }
  TraceStartup(loaded ? "soundfont loaded" : "no soundfont");
  {
    std::lock_guard<std::mutex> guard(loader.lock);
    if (loaded) ApplyEffects(synth, loader.reverb, loader.chorus);
    loader.settings = settings;
    loader.synth = synth;
    loader.fontId = fontId;
    loader.rate = sampleRate;
    loader.phase = loaded ? Loader::kReady : Loader::kFailed;
    loader.pinning = loaded;
    if (!loaded) {
      Stopped();
      loader.ended.notify_all();
      return;
    }
  }
  PrepareWanted();
}

}  // namespace

std::string ChooseSoundFont(const char* environment, const std::string& synthDefault,
                            const std::vector<std::string>& folders) {
  if (environment != nullptr && IsRegularFile(environment)) return environment;
  if (IsRegularFile(synthDefault)) return synthDefault;
  static const char* const kKnown[] = {"default-GM.sf2",        "FluidR3_GM.sf2",
                                       "TimGM6mb.sf2",          "default-GM.sf3",
                                       "MuseScore_General.sf3", "MuseScore_General_Lite.sf3",
                                       "FluidR3Mono_GM.sf3"};
  for (const std::string& folder : folders) {
    for (const char* name : kKnown) {
      if (IsRegularFile(folder + "/" + name)) return folder + "/" + name;
    }
  }
  for (const std::string& folder : folders) {
    for (const char* extension : {".sf2", ".sf3"}) {
      for (const std::string& path : FontsIn(folder, extension)) {
        if (IsRegularFile(path)) return path;
      }
    }
  }
  return std::string();
}

std::string FindSoundFont() {
  // Without the library there is no setting of its own; the folders still say where a font is.
  std::string synthDefault;
  fluid_settings_t* settings = nullptr;
  if (Fluid() != nullptr) {
    QuietFluidSynth();
    settings = Api().new_fluid_settings();
  }
  if (settings != nullptr) {
    char* value = nullptr;
    if (Api().fluid_settings_dupstr(settings, "synth.default-soundfont", &value) == FLUID_OK &&
        value) {
      synthDefault = value;
    }
    Api().fluid_free(value);
    Api().delete_fluid_settings(settings);
  }
  return ChooseSoundFont(std::getenv("VU_SOUNDFONT"), synthDefault,
                         {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3"});
}

void StartSynth(int sampleRate) {
  {
    std::lock_guard<std::mutex> guard(loader.lock);
    if (loader.phase != Loader::kIdle) return;
    loader.phase = Loader::kLoading;
  }
  TraceStartup("soundfont loading started");
  const int rate = sampleRate > 0 ? sampleRate : 44100;
  StartWork("vu soundfont", [rate] { Load(rate); });
}

fluid_synth_t* ReadySynth(bool wait, int sampleRate) {
  std::unique_lock<std::mutex> guard(loader.lock);
  if (loader.phase == Loader::kReady && !loader.pinning &&
      loader.pinnedVersion != loader.wantedVersion) {
    // The readying was stopped before it finished (a shutdown): it is made again.
    loader.pinning = true;
    guard.unlock();
    StartWork("vu instruments", PrepareWanted);
    guard.lock();
  }
  if (wait) {
    loader.ended.wait(guard, [] { return loader.phase != Loader::kLoading && !loader.pinning; });
  }
  if (loader.phase != Loader::kReady || loader.pinning) return nullptr;
  if (sampleRate != loader.rate) {
    // The output format changed at run time (rare): retune the synthesiser rather than reload
    // the font. The call is marked for removal in later FluidSynth versions, not yet gone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Api().fluid_synth_set_sample_rate(loader.synth, static_cast<float>(sampleRate));
#pragma GCC diagnostic pop
    loader.rate = sampleRate;
  }
  return loader.synth;
}

bool SynthBusy() {
  std::lock_guard<std::mutex> guard(loader.lock);
  return loader.phase == Loader::kLoading || loader.pinning;
}

bool SynthUnavailable() {
  std::lock_guard<std::mutex> guard(loader.lock);
  return loader.phase == Loader::kFailed;
}

void PrepareSynth(const std::vector<int>& presets, uint16_t onReset) {
  {
    std::lock_guard<std::mutex> guard(loader.lock);
    loader.wanted = std::set<int>(presets.begin(), presets.end());
    loader.onReset = onReset;
    ++loader.wantedVersion;
    // Before the font is read the loading thread takes the request over; while one is being
    // served, that thread goes on to the next.
    if (loader.phase != Loader::kReady || loader.pinning) return;
    loader.pinning = true;
  }
  StartWork("vu instruments", PrepareWanted);
}

void SetSynthEffects(bool reverb, bool chorus) {
  std::lock_guard<std::mutex> guard(loader.lock);
  loader.reverb = reverb;
  loader.chorus = chorus;
  if (loader.phase == Loader::kReady) ApplyEffects(loader.synth, reverb, chorus);
}

void ReleaseSynth() {
  std::unique_lock<std::mutex> guard(loader.lock);
  loader.ended.wait(guard, [] { return loader.phase != Loader::kLoading && !loader.pinning; });
  const ThreadId thread = loader.thread;
  loader.thread = 0;
  guard.unlock();
  JoinThread(thread);  // its work has ended
  guard.lock();
  if (loader.synth != nullptr) Api().delete_fluid_synth(loader.synth);
  if (loader.settings != nullptr) Api().delete_fluid_settings(loader.settings);
  loader.synth = nullptr;
  loader.settings = nullptr;
  loader.fontId = -1;
  loader.phase = Loader::kIdle;
  loader.pinned.clear();
}

// ---- input and output -------------------------------------------------------------------------

void SynthChannelMessage(fluid_synth_t* synth, int status, int data1, int data2) {
  if (synth == nullptr) return;
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      Api().fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      Api().fluid_synth_noteon(synth, channel, data1, data2);
      break;
    case 0xA0:
      Api().fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      Api().fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      Api().fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      Api().fluid_synth_channel_pressure(synth, channel, data1);
      break;
    case 0xE0:
      Api().fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
      break;
    default:
      break;
  }
}

void SynthSysex(fluid_synth_t* synth, const uint8_t* bytes, size_t length) {
  if (synth == nullptr) return;
  Api().fluid_synth_sysex(synth, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                    nullptr, nullptr, nullptr, 0);
}

void SynthReleaseNotes(fluid_synth_t* synth) {
  if (synth == nullptr) return;
  for (int channel = 0; channel < kChannels; ++channel) Api().fluid_synth_cc(synth, channel, 64, 0);
  Api().fluid_synth_all_notes_off(synth, -1);
}

void SynthResetControllers(fluid_synth_t* synth) {
  if (synth == nullptr) return;
  for (int channel = 0; channel < kChannels; ++channel) Api().fluid_synth_cc(synth, channel, 121, 0);
}

int SynthActiveVoices(fluid_synth_t* synth) {
  return synth != nullptr ? Api().fluid_synth_get_active_voice_count(synth) : 0;
}

void SynthRender(fluid_synth_t* synth, int frames, float* left, float* right) {
  if (synth == nullptr) {
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    return;
  }
  Api().fluid_synth_write_float(synth, frames, left, 0, 1, right, 0, 1);
}

}  // namespace vuPlatform
