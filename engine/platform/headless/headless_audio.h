// Controls of the headless audio output: the mix is rendered in step with the virtual clock,
// and tests read back what the device would have played.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace vuHeadless {

// false: no device can be opened, and an open one is lost (nothing is rendered) until the
// device is available again, when it is reopened from the current clock on.
void SetAudioAvailable(bool available);
bool AudioLost();
// Keep the rendered bytes for TakeAudio. Off by default, so a long run holds nothing.
void KeepAudio(bool keep);
// True while RenderAudio renders blocks that are not kept (the music may put its wait off).
bool RenderingUnheard();
// The bytes rendered (in the open format) since the last call.
std::vector<uint8_t> TakeAudio();
// Renders the mix up to the virtual clock (what vuPlatform::AudioSync does here).
void RenderAudio();
uint64_t RenderedFrames();  // since the device was opened

// Sounds given to the system's simple player (they are not rendered into the mix).
int SystemSoundCount();
size_t LastSystemSoundBytes();
vuPlatform::AudioFormat LastSystemSoundFormat();

}  // namespace vuHeadless
