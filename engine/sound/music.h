// MIDI music: the sequencer's command strings, looping pieces and the end-of-piece notification,
// and the music's share of the mix. The sequencer is midi_player.h.
#pragma once
#include <cstdint>

namespace vuSound {

// @addtogroup state
// @{

// Whether a piece is open and whether it loops.
struct MusicState {
  int musicOpen = 0;  // the device alias "midi" was opened by PlayMusic and not closed since
  int musicLoop = 1;  // at its end the piece restarts (1) or is stopped and closed (0)
};

// @}

// @addtogroup music
// @{

// Results of SendMusicCommand. The engine never examines them.
enum MusicResult {
  kMusicOk = 0,
  kMusicUnknownCommand = 1,  // not one of the commands below, or a word out of place
  kMusicUnknownDevice = 2,   // an alias other than "midi", or "midi" while it is not open
  kMusicAliasInUse = 3,      // open while "midi" is open already
  kMusicOpenFailed = 4,      // the file is missing, unreadable or not a MIDI file
  kMusicNotSupported = 5,    // open of a type other than sequencer
};

int InitMusic();  // forgets any open piece and makes pieces loop; 1 always (Screen calls it)
// Plays the MIDI file `file` (beside the executable, else the installed data folder) from its
// start, in place of the piece playing; loop 1 plays it again at its end, other values once. A
// missing or unreadable file, or a path longer than 255 bytes, plays nothing and is no error.
void PlayMusic(const char* file, int loop);
void StopMusic();     // stops and closes the piece; none open: nothing
void EndMusicLoop();  // the piece playing ends at its end instead of starting again
void CloseMusic();    // stops and closes the sequencer's piece, whether PlayMusic opened it or not
// @cond internal
void OnMusicNotify();  // the end-of-piece handler, called by the window procedure
// @endcond

// The sequencer's command-string interface. It understands exactly what the engine sends:
//   open "PATH" type sequencer alias midi     seek midi to start     play midi [notify]
//   stop midi     close midi     status midi mode (answers "playing" or "stopped")
// Words are separated by spaces and compared without regard to case. The answer, when there is
// one, is written into reply (cut to replySize, always terminated); otherwise reply is emptied.
int SendMusicCommand(const char* command, char* reply, int replySize);
// Sees every command string before it is carried out (a debugging aid; nullptr: none).
void SetMusicCommandObserver(void (*observer)(const char* command));

// @cond internal
// Called by the mixer, on its own thread, to add the music of the next frames into its 32-bit
// accumulator (interleaved, the output's channel count and rate, 16-bit sample scale).
void MixMusic(int32_t* accumulator, int frames, int channels, int rate);
// @endcond

// @}


}  // namespace vuSound
