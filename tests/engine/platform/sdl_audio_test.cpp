// The sdl audio device opened early, on its own thread, through SDL's dummy driver (no sound
// card needed): the engine's open takes it over, a different format gets a device of its own,
// a program that ends during the open ends cleanly, and no driver means no device.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/audio_backend.h"
#include "platform/threads.h"
#include "support/vutest.h"

namespace {

using vuPlatform::AudioFormat;
using vuPlatform::sdlAudio;

std::atomic<int> filled{0};
void Fill(uint8_t*, int frames) { filled += frames; }

// True once the device has pulled from the fill, within two seconds.
bool Pulled() {
  for (int wait = 0; wait < 400 && filled == 0; ++wait) usleep(5000);
  return filled > 0;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { filled = 0; }
  void TearDown() override {
    sdlAudio.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(SdlAudioTest, TheOpenTakesOverTheDeviceOpenedEarlyOrOpensItsOwnFormat) {
  const AudioFormat cd{44100, 2, 16};
  const AudioFormat small{22050, 1, 8};
  struct Case {
    const char* driver;
    AudioFormat prepared, opened;
    bool open;
  };
  const Case cases[] = {
      {"dummy", cd, cd, true},
      {"dummy", cd, small, true},
      {"vu-no-such-driver", cd, cd, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    filled = 0;
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    sdlAudio.prepare(c.prepared);
    ASSERT_EQ(sdlAudio.open(c.opened, Fill), c.open);
    if (c.open) {
      EXPECT_TRUE(Pulled());
      EXPECT_GT(sdlAudio.bufferFrames(), 0);
    }
    sdlAudio.close();
  }
}

// A program may end while the early open still runs, or before anything took its device: the
// device goes, and the next open starts afresh.
TEST_F(SdlAudioTest, AnEarlyOpenNobodyTookIsDroppedAndTheNextOpenWorks) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const AudioFormat cd{44100, 2, 16};
  sdlAudio.prepare(cd);
  sdlAudio.dropPrepared();  // at once, likely while it opens
  sdlAudio.prepare(cd);
  usleep(50000);
  sdlAudio.dropPrepared();  // once it is open, playing silence
  EXPECT_EQ(filled, 0) << "a device nobody took plays silence, not the fill";
  ASSERT_TRUE(sdlAudio.open(cd, Fill));
  EXPECT_TRUE(Pulled());
}

// Without a device the early open goes on stopping SDL's audio after the engine's open has
// its answer (so the first frame need not wait); the next open (a restore, a new format) waits
// for it before it starts SDL's audio again, since SDL counts its subsystems without a lock.
TEST_F(SdlAudioTest, AnOpenAfterOneWithoutDeviceWaitsForTheEarlyOpen) {
  setenv("SDL_AUDIODRIVER", "vu-no-such-driver", 1);
  const AudioFormat cd{44100, 2, 16};
  auto opening = [] {
    for (const std::string& name : vuPlatform::ThreadNames())
      if (name == "vu audio open") return true;
    return false;
  };
  for (const AudioFormat& next : {cd, AudioFormat{22050, 1, 8}}) {
    SCOPED_TRACE(next.rate);
    sdlAudio.prepare(cd);
    EXPECT_FALSE(sdlAudio.open(cd, Fill));
    EXPECT_FALSE(sdlAudio.open(next, Fill));
    EXPECT_FALSE(opening()) << "the early open was left running";
    sdlAudio.reset();
  }
}

}  // namespace
