// Placeholder sound engine until the mixer and music are written: no device, no music.
#include "sound/sound.h"

namespace vuSound {

State state;
void ResetState() { state = State{}; }
int Init() { return 0; }
void Release() {}
void InitMusic() { state = State{}; }
int SendMusicCommand(const char*, char* reply, int replySize) {
  if (reply && replySize > 0) reply[0] = '\0';
  return 1;
}
void OnMusicNotify() {}
void StartCapture() {}
void CaptureFrame() {}
bool FinishCapture(const char*) { return false; }

}  // namespace vuSound
