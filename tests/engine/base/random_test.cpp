// The shared generator's jump: SkipRand(n) leaves it where n calls of Rand do.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/system.h"

namespace {

TEST(SkipRand, LeavesTheGeneratorWhereThatManyCallsDo) {
  for (uint32_t seed : {0u, 1u, 77u, 0xFFFFFFFFu})
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull, 1234567ull}) {
      vuSystem::Srand(seed);
      for (uint64_t k = 0; k < n; ++k) vuSystem::Rand();
      const int a = vuSystem::Rand(), b = vuSystem::Rand();
      vuSystem::Srand(seed);
      vuSystem::SkipRand(n);
      EXPECT_EQ(vuSystem::Rand(), a) << seed << " " << n;
      EXPECT_EQ(vuSystem::Rand(), b) << seed << " " << n;
    }
  // The generator's period is 2^32: a whole period brings it back.
  vuSystem::Srand(5);
  const int first = vuSystem::Rand();
  vuSystem::Srand(5);
  vuSystem::SkipRand(uint64_t{1} << 32);
  EXPECT_EQ(vuSystem::Rand(), first);
}

}  // namespace
