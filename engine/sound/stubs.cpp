// Placeholder sound device until the mixer is written: no device, nothing recorded.
#include "sound/sound.h"

namespace vuSound {

State state;
void ResetState() { state = State{}; }
int Init() { return 0; }
void Release() {}
void ResetSlots() {}
void StartCapture() {}
void CaptureFrame() {}
bool FinishCapture(const char*) { return false; }

}  // namespace vuSound
