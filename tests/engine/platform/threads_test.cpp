// The owner of the engine's threads: each runs under its name and is listed until joined;
// StopThreads asks them all to stop and joins them; a thread the system refuses leaves the work
// to the caller (or, for a loop, leaves it undone). The engine's own threads end at shutdown.
#include "platform/threads.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "support/vutest.h"

namespace {

using vuPlatform::ThreadNames;

bool Listed(const std::string& name) {
  for (const std::string& n : ThreadNames())
    if (n == name) return true;
  return false;
}

// Work that runs until it is told to end.
struct Held {
  std::mutex lock;
  std::condition_variable changed;
  bool end = false;
  std::string name;  // as the system saw it
  void Run() {
    char seen[16] = {};
    pthread_getname_np(pthread_self(), seen, sizeof seen);
    std::unique_lock<std::mutex> guard(lock);
    name = seen;
    changed.wait(guard, [this] { return end; });
  }
  void End() {
    std::lock_guard<std::mutex> guard(lock);
    end = true;
    changed.notify_all();
  }
};

class ThreadsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    vuPlatform::RefuseThreads(false);
    vuPlatform::StopThreads();
  }
};

TEST_F(ThreadsTest, AThreadRunsUnderItsNameAndIsListedUntilJoined) {
  Held held;
  const vuPlatform::ThreadId id =
      vuPlatform::StartThread("vu test holding a long name", [&] { held.Run(); });
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(Listed("vu test holding a long name"));
  held.End();
  vuPlatform::JoinThread(id);
  EXPECT_EQ(held.name, "vu test holding") << "the system keeps 15 characters";
  EXPECT_FALSE(Listed("vu test holding a long name"));
  vuPlatform::JoinThread(id);  // twice, or for nothing: harmless
  vuPlatform::JoinThread(0);
}

TEST_F(ThreadsTest, StopThreadsAsksEveryThreadToStopAndJoinsThem) {
  Held a, b;
  std::atomic<int> ended{0};
  vuPlatform::StartThread(
      "vu test a", [&] { a.Run(), ++ended; }, [&] { a.End(); });
  vuPlatform::StartLoopThread(
      "vu test b", [&] { b.Run(), ++ended; }, [&] { b.End(); });
  EXPECT_EQ(ThreadNames().size(), 2u);
  vuPlatform::StopThreads();
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(ThreadNames().empty());
}

TEST_F(ThreadsTest, WithoutAThreadTheWorkIsDoneByTheCaller) {
  vuPlatform::RefuseThreads(true);
  std::thread::id ranOn;
  EXPECT_EQ(vuPlatform::StartThread("vu test", [&] { ranOn = std::this_thread::get_id(); }), 0u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  bool looped = false;
  EXPECT_EQ(vuPlatform::StartLoopThread(
                "vu test loop", [&] { looped = true; }, [] {}),
            0u);
  EXPECT_FALSE(looped) << "work that lasts until stopped would never return here";
  EXPECT_TRUE(ThreadNames().empty());
}

}  // namespace
