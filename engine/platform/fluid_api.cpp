// The FluidSynth table: dlopen and dlsym, once. Relies on fluid_api.h's list of functions.
#include "platform/fluid_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace vuPlatform {

bool LoadFluidApi(const char* library, FluidApi* out, const char** why) {
  *why = nullptr;
  // Never closed: a synthesiser made from it may be rendering on the audio thread at exit.
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    *why = dlerror();
    return false;
  }
  FluidApi api;
  bool complete = true;
#define VU_FLUID_RESOLVE(name)                                                 \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, #name));       \
  if (api.name == nullptr && complete) {                                       \
    complete = false;                                                          \
    *why = "a function is missing: " #name;                                    \
  }
  VU_FLUID_FUNCTIONS(VU_FLUID_RESOLVE)
#undef VU_FLUID_RESOLVE
  if (complete) *out = api;
  return complete;
}

const FluidApi* Fluid() {
  static FluidApi table;
  static const FluidApi* api = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* why = nullptr;
    if (LoadFluidApi(kFluidLibrary, &table, &why)) api = &table;
    // None of FluidSynth's audio drivers is used (the engine's mixer pulls the samples), so
    // none is registered: making settings then asks no sound system for its devices. SDL's
    // driver would, on the loading thread, while the main thread starts or stops SDL's audio.
    static const char* const kNoDrivers[] = {nullptr};
    if (api != nullptr) api->fluid_audio_driver_register(const_cast<const char**>(kNoDrivers));
    if (api == nullptr) {
      std::fprintf(stderr, "vu: no music: FluidSynth (%s) cannot be loaded: %s\n", kFluidLibrary,
                   why ? why : "unknown reason");
    }
  });
  return api;
}

}  // namespace vuPlatform
