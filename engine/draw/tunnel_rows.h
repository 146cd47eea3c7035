// The tunnel's row kernels: one table row to one back-buffer row, with pointers the caller
// has checked. Each instruction set has its version so each can be checked on its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "draw/rotate.h"

namespace vuDraw {

struct TunnelTexture {
  const uint16_t* pixels = nullptr;  // the draw object's first pixel
  int pitch = 0;
  int width = 0;  // the texture's size; every table entry lies inside it
  int height = 0;
  int offsetU = 0;  // already wrapped into the texture
  int offsetV = 0;
  bool lastIsEnd = false;  // the texture's last pixel ends the surface's pixels
};

// dst[i] = the texture pixel at ((u + offsetU) mod width, (v + offsetV) mod height) of
// entries[i], whatever its value.
using TunnelRowKernel = void (*)(uint16_t* dst, const TunnelEntry* entries, int count,
                                 const TunnelTexture& tex);
// 0 the baseline version, 1 the AVX2 version (nullptr where the processor lacks AVX2).
TunnelRowKernel TunnelRowVariant(int index);
TunnelRowKernel ChosenTunnelRow();

}  // namespace vuDraw
