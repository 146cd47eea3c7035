// The one owner of the engine's threads: a list of the running ones under a lock, each with its
// name and its way to be asked to stop, joined by whoever waits for it or, at the end, by
// StopThreads (at shutdown, and from an exit handler for a program that ends through exit()).
#include "platform/threads.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace vuPlatform {
namespace {

struct Entry {
  ThreadId id = 0;
  std::string name;
  std::function<void()> stop;
  std::mutex joining;   // one joiner at a time; a second waits for the first
  std::thread thread;   // under joining
  std::thread::id tid;  // the thread's, under the registry's lock
};

struct Registry {
  std::mutex lock;
  std::vector<std::shared_ptr<Entry>> running;  // oldest first
  ThreadId last = 0;
  bool refused = false;
};
// Never destroyed: the exit handler below and threads still ending use it after the statics
// of the program are gone.
Registry& registry = *new Registry;

std::shared_ptr<Entry> Find(ThreadId id) {
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto& e : registry.running)
    if (e->id == id) return e;
  return nullptr;
}

void Join(const std::shared_ptr<Entry>& e) {
  {
    std::lock_guard<std::mutex> guard(e->joining);
    if (e->thread.joinable()) {
      if (e->thread.get_id() == std::this_thread::get_id()) return;
      e->thread.join();
    }
  }
  std::lock_guard<std::mutex> guard(registry.lock);
  auto& list = registry.running;
  list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

void AtExit() { StopThreads(); }

ThreadId Start(const char* name, std::function<void()> work, std::function<void()> stop,
               bool runHere) {
  static std::once_flag handler;
  std::call_once(handler, [] { std::atexit(AtExit); });
  auto e = std::make_shared<Entry>();
  e->name = name != nullptr ? name : "vu";
  e->stop = std::move(stop);
  {
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!registry.refused) {
      e->id = ++registry.last;
      registry.running.push_back(e);
    }
  }
  if (e->id != 0) {
    // The entry is listed before the thread exists, so a stop asked meanwhile is not missed;
    // the thread waits for its handle to be stored (the joining lock) before it could end.
    std::lock_guard<std::mutex> guard(e->joining);
    try {
      e->thread = std::thread([e, work] {
        pthread_setname_np(pthread_self(), e->name.substr(0, 15).c_str());
        work();
      });
      std::lock_guard<std::mutex> listGuard(registry.lock);
      e->tid = e->thread.get_id();
      return e->id;
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> listGuard(registry.lock);
      auto& list = registry.running;
      list.erase(std::remove(list.begin(), list.end(), e), list.end());
    }
  }
  if (runHere) work();  // no thread to be had: the work is done here
  return 0;
}

}  // namespace

ThreadId StartThread(const char* name, std::function<void()> work, std::function<void()> stop) {
  return Start(name, std::move(work), std::move(stop), true);
}

ThreadId StartLoopThread(const char* name, std::function<void()> work, std::function<void()> stop) {
  return Start(name, std::move(work), std::move(stop), false);
}

void JoinThread(ThreadId id) {
  if (id == 0) return;
  if (std::shared_ptr<Entry> e = Find(id)) Join(e);
}

void StopThreads() {
  for (;;) {
    std::vector<std::shared_ptr<Entry>> all;
    {
      // A thread that is itself stopping everything (an exit from inside one) is left to end.
      std::lock_guard<std::mutex> guard(registry.lock);
      for (const auto& e : registry.running)
        if (e->tid != std::this_thread::get_id()) all.push_back(e);
    }
    if (all.empty()) return;
    for (const auto& e : all)
      if (e->stop) e->stop();
    for (auto it = all.rbegin(); it != all.rend(); ++it) Join(*it);
  }
}

std::vector<std::string> ThreadNames() {
  std::lock_guard<std::mutex> guard(registry.lock);
  std::vector<std::string> names;
  for (const auto& e : registry.running) names.push_back(e->name);
  return names;
}

void RefuseThreads(bool refused) {
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.refused = refused;
}

}  // namespace vuPlatform
