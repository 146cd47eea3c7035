// The main of every test program: the headless backend, whatever the environment says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "vutest.h"

int main(int argc, char** argv) {
  setenv("VU_PLATFORM", "headless", 1);
  ::testing::InitGoogleTest(&argc, argv);
  vutest::ResetEngine();
  return RUN_ALL_TESTS();
}
