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

// n steps of x -> a x + c at once: the step is squared (a^2, a c + c) for each bit of n.
void SkipRand(uint64_t count) {
  uint32_t a = 214013u, c = 2531011u;
  for (; count != 0; count >>= 1) {
    if (count & 1) seedState = seedState * a + c;
    c = a * c + c;
    a = a * a;
  }
}

}  // namespace vuSystem
