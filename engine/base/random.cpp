// The one pseudo-random generator of engine and game: state * 214013 + 2531011, 15-bit result.
#include "base/system.h"

namespace vuSystem {
namespace {
uint32_t seedState = 1;
}

void Srand(uint32_t seed) { seedState = seed; }

int Rand() {
  seedState = seedState * 214013u + 2531011u;
  return static_cast<int>((seedState >> 16) & 0x7FFF);
}

}  // namespace vuSystem
