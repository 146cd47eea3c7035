// Placeholder music until the sequencer is written: nothing opens, nothing plays.
#include "sound/music.h"

#include "sound/sound.h"

namespace vuSound {

void InitMusic() {
  state.musicOpen = 0;
  state.musicLoop = 0;
}

int SendMusicCommand(const char*, char* reply, int replySize) {
  if (reply && replySize > 0) reply[0] = '\0';
  return 1;
}

void OnMusicNotify() {}

void MixMusic(int32_t*, int, int, int) {}

}  // namespace vuSound
