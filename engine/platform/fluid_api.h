// FluidSynth, loaded with dlopen the first time music is wanted rather than linked: the library
// and the forty-odd libraries it pulls in then cost nothing to a program that plays no music,
// and nothing before its first frame. The header gives the types; the calls go through a table.
#pragma once
#include <fluidsynth.h>

namespace vuPlatform {

// Every FluidSynth function the engine calls, by its own name.
#define VU_FLUID_FUNCTIONS(X)                                                                      \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint)                          \
  X(fluid_settings_setnum) X(fluid_settings_dupstr) X(fluid_free) X(fluid_set_log_function)        \
  X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_set_sample_rate)    \
  X(fluid_synth_pin_preset) X(fluid_synth_unpin_preset) X(fluid_synth_unset_program)               \
  X(fluid_synth_system_reset) X(fluid_synth_all_sounds_off) X(fluid_synth_all_notes_off)           \
  X(fluid_synth_reverb_on) X(fluid_synth_chorus_on) X(fluid_synth_noteon) X(fluid_synth_noteoff)   \
  X(fluid_synth_key_pressure) X(fluid_synth_cc) X(fluid_synth_program_change)                      \
  X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend) X(fluid_synth_sysex)                   \
  X(fluid_synth_get_active_voice_count) X(fluid_synth_write_float) X(fluid_audio_driver_register)          \
  X(new_fluid_defsfloader) X(fluid_sfloader_set_callbacks) X(fluid_synth_add_sfloader)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct FluidApi {
#define VU_FLUID_POINTER(name) decltype(&::name) name = nullptr;
  VU_FLUID_FUNCTIONS(VU_FLUID_POINTER)
#undef VU_FLUID_POINTER
};
#pragma GCC diagnostic pop

inline constexpr const char* kFluidLibrary = "libfluidsynth.so.3";

// Opens the library and fills the table; false when the library or one of its functions is
// missing, with the reason in *why. The library stays loaded to the end of the program.
bool LoadFluidApi(const char* library, FluidApi* api, const char** why);

// The table of kFluidLibrary, loaded on the first call (which may block on the disk: call it
// off the frame loop). nullptr when it cannot be had; the first call then says so in one line
// on standard error. Safe from any thread.
const FluidApi* Fluid();

}  // namespace vuPlatform
