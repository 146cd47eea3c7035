// FluidSynth's table: filled from the real library, refused (with the reason) for a library
// that is missing or is not FluidSynth.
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

}  // namespace
