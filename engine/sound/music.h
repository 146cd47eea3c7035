// MIDI music: the sequencer's command interface, looping pieces and the end-of-piece
// notification, and the music's share of the mix.
#pragma once
#include <cstdint>

namespace vuSound {

struct MusicState {
  int musicOpen = 0;  // a piece of music is open
  int musicLoop = 0;  // restart the piece when it ends
};

void InitMusic();
// The sequencer's command-string interface; writes its answer into reply (may be nullptr).
// Returns 0 on success, an error code otherwise.
int SendMusicCommand(const char* command, char* reply, int replySize);
void OnMusicNotify();

// Called by the mixer, on its own thread, to add the music of the next frames into its 32-bit
// accumulator (interleaved, the output's channel count and rate).
void MixMusic(int32_t* accumulator, int frames, int channels, int rate);

}  // namespace vuSound
