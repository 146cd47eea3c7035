// MIDI music: a small interpreter of the sequencer commands the engine sends, and the
// operations that send them. Results are never examined: a missing file leaves the game
// running without music. Relies on the sequencer (midi_player.h).
#include "sound/music.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "sound/midi_player.h"
#include "sound/sound.h"
#include "base/system.h"

namespace vuSound {
namespace {

// The music's level in the mix. A full GM arrangement then peaks about a third of full scale
// (-9 dB): under the sound effects, with room for several of them before the mixer saturates.
constexpr float kMusicLevel = 2.0f;

constexpr int kMaxWords = 8;

void (*observer)(const char* command) = nullptr;

struct Words {
  std::string_view word[kMaxWords];
  int count = 0;
  bool Is(int i, const char* text) const {
    return i < count && word[i].size() == std::char_traits<char>::length(text) &&
           strncasecmp(word[i].data(), text, word[i].size()) == 0;
  }
};

// Splits a command into words; a word in quotation marks may hold spaces. False when a quote
// is not closed or there are more words than any command has.
bool Split(const char* command, Words* out) {
  const char* p = command;
  while (true) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return true;
    if (out->count == kMaxWords) return false;
    const char* start = p;
    if (*p == '"') {
      start = ++p;
      while (*p != '\0' && *p != '"') ++p;
      if (*p != '"') return false;
      out->word[out->count++] = std::string_view(start, static_cast<size_t>(p - start));
      ++p;
      continue;
    }
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    out->word[out->count++] = std::string_view(start, static_cast<size_t>(p - start));
  }
}

void Answer(char* reply, int replySize, const char* text) {
  if (reply == nullptr || replySize <= 0) return;
  std::snprintf(reply, static_cast<size_t>(replySize), "%s", text);
}

// open "PATH" type sequencer alias midi (the two keyword pairs in either order).
int Open(const Words& w) {
  if (w.count != 6) return kMusicUnknownCommand;
  bool typeFirst = w.Is(2, "type") && w.Is(4, "alias");
  bool aliasFirst = w.Is(2, "alias") && w.Is(4, "type");
  if (!typeFirst && !aliasFirst) return kMusicUnknownCommand;
  int type = typeFirst ? 3 : 5;
  int alias = typeFirst ? 5 : 3;
  if (!w.Is(alias, "midi")) return kMusicUnknownDevice;
  if (!w.Is(type, "sequencer")) return kMusicNotSupported;
  if (vuSound::MidiIsOpen()) return kMusicAliasInUse;
  std::string path(w.word[1]);
  return vuSound::MidiOpen(path.c_str()) ? kMusicOk : kMusicOpenFailed;
}

// The commands on an open alias: seek, play, stop, close, status.
int OnAlias(const Words& w, char* reply, int replySize) {
  bool isOpen = vuSound::MidiIsOpen();
  bool done = false;
  if (w.Is(0, "seek") && w.count == 4 && w.Is(2, "to") && w.Is(3, "start")) {
    done = vuSound::MidiSeekStart();
  } else if (w.Is(0, "play") && (w.count == 2 || (w.count == 3 && w.Is(2, "notify")))) {
    done = vuSound::MidiPlay(w.count == 3);
  } else if (w.Is(0, "stop") && w.count == 2) {
    done = vuSound::MidiStop();
  } else if (w.Is(0, "close") && w.count == 2) {
    done = isOpen;
    vuSound::MidiClose();
  } else if (w.Is(0, "status") && w.count == 3 && w.Is(2, "mode")) {
    done = isOpen;
    if (done) Answer(reply, replySize, vuSound::MidiIsPlaying() ? "playing" : "stopped");
  } else {
    return kMusicUnknownCommand;
  }
  return done ? kMusicOk : kMusicUnknownDevice;
}

int Send(const char* command) { return SendMusicCommand(command, nullptr, 0); }

}  // namespace

void SetMusicCommandObserver(void (*see)(const char* command)) { observer = see; }

int SendMusicCommand(const char* command, char* reply, int replySize) {
  Answer(reply, replySize, "");
  vuSound::MidiFollowClock();  // without a sound device, the piece is where the clock says
  if (observer != nullptr && command != nullptr) observer(command);
  Words w;
  if (command == nullptr || !Split(command, &w) || w.count < 2) return kMusicUnknownCommand;
  if (w.Is(0, "open")) return Open(w);
  bool verb = w.Is(0, "seek") || w.Is(0, "play") || w.Is(0, "stop") || w.Is(0, "close") ||
              w.Is(0, "status");
  if (!verb) return kMusicUnknownCommand;
  if (!w.Is(1, "midi")) return kMusicUnknownDevice;
  return OnAlias(w, reply, replySize);
}

int InitMusic() {
  state.musicOpen = 0;
  state.musicLoop = 1;
  // With musicOpen 0 the end of a piece still playing is ignored (OnMusicNotify is not
  // called): the sequencer must not go on from its start early, and stops at its end.
  vuSound::MidiSetLoop(false);
  return 1;
}

void PlayMusic(const char* file, int loop) {
  char open[256];
  const std::string path = vuSystem::FindDataFile(file);
  int length =
      std::snprintf(open, sizeof open, "open \"%s\" type sequencer alias midi", path.c_str());
  if (state.musicOpen) {
    Send("stop midi");
    Send("close midi");
    state.musicOpen = 0;
  }
  // The sequencer goes on from the start at the very end of a looping piece; tell it before
  // the piece plays, so that even a short piece loops without a gap.
  vuSound::MidiSetLoop(loop == 1);
  if (length < 0 || length >= static_cast<int>(sizeof open)) {
    // A path that does not fit would open the wrong file: no open at all, as for a missing file.
    std::fprintf(stderr, "vu: no music from '%s': the path is too long\n", path.c_str());
  } else {
    Send(open);
  }
  Send("seek midi to start");
  Send("play midi notify");
  state.musicOpen = 1;
  state.musicLoop = loop;
}

void StopMusic() {
  if (!state.musicOpen) return;
  Send("stop midi");
  Send("close midi");
  state.musicOpen = 0;
}

void EndMusicLoop() {
  state.musicLoop = 0;
  vuSound::MidiSetLoop(false);
}

void CloseMusic() {
  Send("stop midi");
  Send("close midi");
}

void OnMusicNotify() {
  if (state.musicLoop != 1) {
    StopMusic();
    return;
  }
  Send("seek midi to start");
  Send("play midi notify");
}

void MixMusic(int32_t* accumulator, int frames, int channels, int rate) {
  vuSound::MidiRender(accumulator, frames, channels, rate, kMusicLevel);
}

}  // namespace vuSound
