// Every thread the engine starts goes through here: it gets a name, it is known while it runs,
// and it is stopped and joined here at shutdown and at exit, before SDL or FluidSynth stop. A
// thread the system refuses costs nothing but time: its work then runs on the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vuPlatform {

using ThreadId = uint64_t;  // 0: no thread (the work ran on the caller, or none was started)

// Runs work on a new thread called name (the system shows its first 15 characters). stop,
// when given, asks the work to end soon; StopThreads calls it from another thread, so it must
// only set a flag or wake the work, never block. When no thread can be made the work runs on
// the calling thread before this returns, and the result is 0. Never throws.
ThreadId StartThread(const char* name, std::function<void()> work,
                     std::function<void()> stop = nullptr);
// The same for work that lasts until it is stopped (a watch or a listener): without a thread
// it is not done at all, and the result is 0.
ThreadId StartLoopThread(const char* name, std::function<void()> work, std::function<void()> stop);
// Waits for the thread to end and forgets it; returns at once for 0 or a thread already joined.
// A thread never joins itself (that returns at once as well).
void JoinThread(ThreadId id);
// Asks every thread started here to stop and joins them all, the newest first. Called by the
// platform's shutdown before the backend stops, and once more at exit.
void StopThreads();
// The names of the threads started and not yet joined, oldest first (a thread whose work has
// ended counts until it is joined).
std::vector<std::string> ThreadNames();
// While refused, StartThread behaves as on a system that gives no threads (tests).
void RefuseThreads(bool refused);

}  // namespace vuPlatform
