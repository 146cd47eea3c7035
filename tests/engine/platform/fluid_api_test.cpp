// FluidSynth's table: filled from the real library, refused (with the reason) for a library
// that is missing or is not FluidSynth; and settings made from it ask no sound system for its
// devices, so they may be made on any thread while SDL's audio starts or stops.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/fluid_api.h"
#include "support/vutest.h"

namespace {

TEST(FluidApiTest, TheInstalledLibraryFillsEveryEntry) {
  vuPlatform::FluidApi api;
  const char* why = nullptr;
  ASSERT_TRUE(vuPlatform::LoadFluidApi(vuPlatform::kFluidLibrary, &api, &why)) << why;
#define VU_EXPECT_FILLED(name) EXPECT_NE(api.name, nullptr) << #name;
  VU_FLUID_FUNCTIONS(VU_EXPECT_FILLED)
#undef VU_EXPECT_FILLED
  ASSERT_EQ(vuPlatform::Fluid()->new_fluid_settings, api.new_fluid_settings);
}

TEST(FluidApiTest, ALibraryThatCannotServeIsRefusedWithItsReason) {
  struct Case {
    const char* library;
    const char* reason;  // a part of the reason given
  };
  const Case cases[] = {
      {"libvu-no-such-library.so.9", "libvu-no-such-library.so.9"},
      {"libm.so.6", "a function is missing: new_fluid_settings"},
  };
  for (const Case& c : cases) {
    vuPlatform::FluidApi api;
    const char* why = nullptr;
    EXPECT_FALSE(vuPlatform::LoadFluidApi(c.library, &api, &why)) << c.library;
    ASSERT_NE(why, nullptr) << c.library;
    EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
    EXPECT_EQ(api.new_fluid_settings, nullptr) << "a refused table stays empty";
  }
}

// SDL's audio running (its dummy driver), as when the soundfont loads during play: FluidSynth's
// SDL driver would list SDL's devices into the settings; with no driver registered there is no
// such setting at all.
TEST(FluidApiTest, SettingsAskNoSoundSystemForItsDevices) {
  const vuPlatform::FluidApi* api = vuPlatform::Fluid();
  ASSERT_NE(api, nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  fluid_settings_t* settings = api->new_fluid_settings();
  ASSERT_NE(settings, nullptr);
  char* device = nullptr;
  EXPECT_EQ(api->fluid_settings_dupstr(settings, "audio.sdl2.device", &device), FLUID_FAILED);
  api->fluid_free(device);
  char* font = nullptr;  // the synthesiser's own settings are all there
  EXPECT_EQ(api->fluid_settings_dupstr(settings, "synth.default-soundfont", &font), FLUID_OK);
  api->fluid_free(font);
  api->delete_fluid_settings(settings);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
