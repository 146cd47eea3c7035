// The single-instance rule: the lock in the runtime folder and the request to raise the first
// copy's window.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "support/vutest.h"

namespace {

std::atomic<int> raises{0};

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = old != nullptr;
    if (old) savedRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    raises = 0;
  }
  void TearDown() override {
    vuPlatform::ReleaseSingleInstance();
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  static bool WaitForRaise() {
    for (int i = 0; i < 200 && raises.load() == 0; ++i) usleep(10000);
    return raises.load() > 0;
  }
  vutest::TempDir dir_;
  bool hadRuntime_ = false;
  std::string savedRuntime_;
};

TEST_F(InstanceTest, ASecondCopyIsRefusedAndAsksTheFirstToComeForward) {
  const char* name = "ぷにまる シューティング:VuMutex";
  ASSERT_TRUE(vuPlatform::AcquireSingleInstance(name, [] { ++raises; }));
  struct stat st {};
  EXPECT_EQ(stat((dir_.path() + "/" + name + ".lock").c_str(), &st), 0);

  // The second copy says in one line what it did.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(vuPlatform::AcquireSingleInstance(name, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: another copy is already running: brought it to the front\n");
  EXPECT_TRUE(WaitForRaise());
  EXPECT_EQ(raises.load(), 1);

  // Another name is another program.
  EXPECT_TRUE(vuPlatform::AcquireSingleInstance("other:VuMutex", nullptr));
}

// The release takes the lock file and the socket away with it, and the next copy starts anew.
TEST_F(InstanceTest, TheLockGoesWithTheRelease) {
  const char* name = "vu:VuMutex";
  const std::string base = dir_.path() + "/" + name;
  struct stat st {};
  ASSERT_TRUE(vuPlatform::AcquireSingleInstance(name, [] { ++raises; }));
  EXPECT_EQ(stat((base + ".lock").c_str(), &st), 0);
  EXPECT_EQ(stat((base + ".sock").c_str(), &st), 0);
  vuPlatform::ReleaseSingleInstance();
  EXPECT_NE(stat((base + ".lock").c_str(), &st), 0) << "the lock file stayed";
  EXPECT_NE(stat((base + ".sock").c_str(), &st), 0) << "the socket stayed";
  ASSERT_TRUE(vuPlatform::AcquireSingleInstance(name, [] { ++raises; }));
  EXPECT_FALSE(vuPlatform::AcquireSingleInstance(name, nullptr));
  EXPECT_TRUE(WaitForRaise());
}

// A name too long for a local socket address still works, through a hashed file name.
TEST_F(InstanceTest, LongNamesAreHashed) {
  std::string name(200, 'n');
  ASSERT_TRUE(vuPlatform::AcquireSingleInstance(name.c_str(), [] { ++raises; }));
  EXPECT_FALSE(vuPlatform::AcquireSingleInstance(name.c_str(), nullptr));
  EXPECT_TRUE(WaitForRaise());
}

}  // namespace
