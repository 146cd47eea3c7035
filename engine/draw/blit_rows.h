// The row kernels under every copy and fill: one row of pixels at a time, with pointers the
// caller has already checked. The keyed copy is a select (source unless it is the key), so it
// runs in vector registers; an x86-64 build picks an AVX2 or AVX-512 version at run time where
// it can.
#pragma once
#include <cstdint>

namespace vuDraw {

// dst[i] = src[i] unless src[i] == key. dst and src must not overlap.
void CopyRowKeyed(uint16_t* dst, const uint16_t* src, int count, uint16_t key);
// The keyed copy of a width x height rectangle, rows pitch pixels apart.
void CopyRectKeyed(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int width,
                   int height, uint16_t key);
// The keyed rectangle copy of each instruction set, so each can be checked on its own:
// 0 the baseline version, 1 the AVX2 version, 2 the AVX-512 version (nullptr where the
// processor lacks the instructions).
using KeyedRectKernel = void (*)(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch,
                                 int width, int height, uint16_t key);
KeyedRectKernel KeyedRectVariant(int index);
// The version the copies use: the start-up choice, or one picked for checks and measurements
// (false when that version is missing); -1 returns to the start-up choice.
bool UseKeyedRectVariant(int index);
// dst[i] = src[i]; overlapping rows are allowed.
void CopyRowOpaque(uint16_t* dst, const uint16_t* src, int count);
void FillRow(uint16_t* dst, int count, uint16_t value);
// p = ((p >> 1) & halfMask) + add, the half-and-half mix of a tint.
void TintRow(uint16_t* row, int count, uint16_t halfMask, uint16_t add);
// dst[i] = src[columns[i]] (keyed: unless that pixel is the key).
void GatherRow(uint16_t* dst, const uint16_t* src, const int* columns, int count, bool keyed,
               uint16_t key);

}  // namespace vuDraw
