// Puts a prepared picture into a surface of the same size, for the benchmarks' scenes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw/surface.h"

inline void SetPixels(vuDraw::Surface* surface, const std::vector<uint16_t>& pixels) {
  const size_t n = std::min(pixels.size(), surface->pixels.size());
  std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(n),
            surface->pixels.begin());
}
