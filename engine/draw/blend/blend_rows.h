// The blend kernels that walk a whole checked rectangle per call: one per rule that mixes a
// source pixel with the pixel under it (and nothing else), in vector registers. On x86-64 there
// are three sets: 16-byte vectors for the baseline processor, 32-byte ones built for AVX2, and
// the AVX2 set with the float rules and the grey in AVX-512; the set is picked once on first
// use, and each set can be run on its own.
#pragma once
#include <cstdint>

namespace vuDraw {

// The part of both surfaces the kernel walks, already clipped and locked; pitches in pixels.
struct BlendRect {
  const uint16_t* src = nullptr;
  int srcPitch = 0;
  uint16_t* dst = nullptr;
  int dstPitch = 0;
  int width = 0;
  int height = 0;
};

// Two tables per full field that give the float mix in integers: c' = (add[f][0][s] +
// add[f][1][d]) >> 10 in 16-bit arithmetic (wrapping), indexed by the field's value; the 64
// entries of a five-bit field repeat its 32. Found once per set of weights (FindBlendLookup).
struct BlendLookup {
  uint16_t add[3][2][64];
};

// What a rule reads besides the pixels. Five-bit rules take "cuts": max(0, c - cut).
struct BlendParams {
  uint16_t shift[3] = {};   // lowest bit of red, green, blue
  uint16_t max[3] = {};     // 31 or 63
  uint16_t shift5[3] = {};  // where a five-bit value of the field goes
  uint16_t spare = 0;       // bits outside the fields: a pixel with one set reads as black in
                            // five-bit fields, as pixelToRgb5 reads it (the top bit of 5-5-5)
  uint16_t mask = 0;        // half mask (DrawHalf, the average) or kept fields (DrawChannels)
  int srcCut[3] = {};       // subtracted from the source's five-bit fields
  int dstCut[3] = {};       // subtracted from the destination's five-bit fields
  float srcWeight[3] = {};  // full fields: (int)(srcWeight * s + dstWeight * d), or s * srcWeight
  float dstWeight[3] = {};
  uint16_t srcMul[3] = {};  // the same weights in 1/1024, where they give the same results
  uint16_t dstMul[3] = {};
  uint16_t scale[3] = {};  // the brightness in 1/65536, where it gives the same results
  const BlendLookup* lookup = nullptr;  // the mix and brightness as tables, where found
};

enum BlendOp : int {
  kBlendHalf,             // ((s >> 1) & mask) + ((d >> 1) & mask)
  kBlendMix,              // full: (int)(srcWeight * s + dstWeight * d)
  kBlendCrossFade,        // five-bit: max(0, s - srcCut) + max(0, d - dstCut)
  kBlendAdd,              // five-bit: min(31, max(0, s - srcCut) + d)
  kBlendSubtract,         // five-bit: max(0, d - s.red)
  kBlendChannels,         // s & mask
  kBlendBrightness,       // full: (int)(s * srcWeight)
  kBlendDarken,           // five-bit: max(0, s - srcCut)
  kBlendGrey,             // five-bit: (s.r + s.g + s.b) / 3 in every field
  kBlendMixExact,         // full: (srcMul * s + dstMul * d) >> 10
  kBlendBrightnessExact,  // full: (srcMul * s) >> 10
  kBlendAverage,          // full, both weights one half: (s & d) + (((s ^ d) >> 1) & mask)
  kBlendAverageSpare,     // the same where the format has a spare bit, which stays 0
  kBlendBrightnessScale,  // full: (s * scale) >> 16, the field multiplied where it lies
  kBlendOpCount
};

// Source pixels of value 0 leave the destination as it is; every other one is replaced.
using BlendKernel = void (*)(const BlendRect& rect, const BlendParams& params);

// The kernels of each instruction set: 0 the baseline, 1 AVX2, 2 AVX-512 (nullptr where the
// processor lacks it). Each array holds kBlendOpCount kernels.
const BlendKernel* BlendKernelSet(int index);
// The set the members use: the start-up choice, or one picked for checks and measurements
// (false when that set is missing); -1 returns to the start-up choice.
bool UseBlendKernelSet(int index);
BlendKernel ActiveBlendKernel(BlendOp op);
// Whether the active set's mix and brightness kernels read BlendParams::lookup (the AVX-512
// set); the others work from the weights alone.
bool ActiveSetReadsLookups();

// Tables for the full-field rule (int)(srcWeight * s + dstWeight * d) (readsBack) or
// (int)(s * srcWeight) of the weights and maxima in params, that give the float rule's result
// for every pair of field values; nullptr where none were found. The last set of each kind is
// kept, so a repeated call costs a comparison; without `search` only the kept set is offered
// (a new search for a mix costs about as much as mixing 100,000 pixels in floats).
const BlendLookup* FindBlendLookup(const BlendParams& params, bool readsBack, bool search = true);

// Multipliers in 1/65536 that give (int)(s * srcWeight) for every value s of each field, as
// ((s << shift) * scale >> 16) & (max << shift): the high half of one 16-bit product per field.
// False where a field has none (a weight of 1 needs 65536); the last set is kept.
bool FindBrightnessScale(BlendParams* params);

}  // namespace vuDraw
