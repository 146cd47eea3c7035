// The General MIDI synthesiser behind the sequencer: one FluidSynth instance with a soundfont,
// loaded on a thread of its own the first time music is wanted. Only the font's layout is read
// then; the samples of an instrument are read when a piece needs it (a full GM font is well over
// a hundred megabytes). No audio driver: the engine's mixer pulls the samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;

namespace vuPlatform {

// Where a soundfont is looked for, in order: the VU_SOUNDFONT variable, FluidSynth's own default
// soundfont setting, then the known General MIDI fonts and any other font in the folders. The
// first regular file found wins; empty when there is none.
std::string ChooseSoundFont(const char* environment, const std::string& synthDefault,
                            const std::vector<std::string>& folders);
std::string FindSoundFont();  // the same with this machine's variable, setting and folders

// Starts loading the synthesiser if that has not been started yet; returns at once.
void StartSynth(int sampleRate);
// The synthesiser once it is ready, running at the given rate; nullptr while it loads or when
// it cannot be made (then one line on standard error has said why). With wait, blocks until
// loading has ended.
fluid_synth_t* ReadySynth(bool wait, int sampleRate);
// True while the font is being read or a piece's instruments are being readied: ReadySynth
// with wait would block.
bool SynthBusy();
// True when the last load found no synthesiser to be had (no FluidSynth, no usable soundfont):
// the music then goes on in time without a sound, until ReleaseSynth.
bool SynthUnavailable();
// Readies the synthesiser for a new piece on a thread of its own and returns at once: a system
// reset, then every channel not in onReset (bit c for channel c) left without a preset, and
// the samples of the given presets (bank << 7 | program, bank 128 the drum kits) read into
// memory and held; presets no longer wanted are let go. The font's samples are read on demand,
// so this keeps the audio thread from ever waiting for the disk: ReadySynth gives nullptr until
// it is done. Before the font is loaded the request waits for the loading thread.
void PrepareSynth(const std::vector<int>& presets, uint16_t onReset);
// Reverb and chorus, off by default: measured on a GM arrangement, reverb adds about a fifth
// and the two together about two thirds to the cost of the music, and a reverb tail would keep
// the synthesiser rendering after the last note (bench/music_bench.cpp).
void SetSynthEffects(bool reverb, bool chorus);
// Waits for a running load, frees the synthesiser and forgets its failure, so the next
// StartSynth searches again (tests switch soundfonts with it). Nothing may be rendering from
// the synthesiser meanwhile: the sequencer's MidiReleaseSynth calls it under its own lock.
void ReleaseSynth();

// ---- the synthesiser's input and output, for the sequencer ----------------------------------
// Each does nothing (renders silence, counts no voice) for a null synthesiser.

// A channel message: status 0x80..0xEF with its one or two data bytes.
void SynthChannelMessage(fluid_synth_t* synth, int status, int data1, int data2);
void SynthSysex(fluid_synth_t* synth, const uint8_t* bytes, size_t length);
// Sustain off and every note released on all channels; the release tails still sound.
void SynthReleaseNotes(fluid_synth_t* synth);
void SynthResetControllers(fluid_synth_t* synth);  // every channel's controllers to defaults
int SynthActiveVoices(fluid_synth_t* synth);
void SynthRender(fluid_synth_t* synth, int frames, float* left, float* right);

}  // namespace vuPlatform
