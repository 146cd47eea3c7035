// End signals: the handler only records the signal; the pump (and an open box) look at the
// record and end the program from the main thread, where every service may be stopped.
#include "platform/end_signals.h"

#include <signal.h>

namespace vuPlatform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t arrived = 0;

void OnEndSignal(int number) {
  if (arrived != 0) {
    // Asked twice: the first request is still being answered, so give up at once.
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  arrived = number;
}

}  // namespace

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls restart: the handler only records, and the pump looks at the
  // record between its waits, which are short.
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

bool EndRequested() { return arrived != 0; }
int EndSignal() { return arrived; }

void ResetEndSignals() {
  for (int s : kSignals) signal(s, SIG_DFL);
  arrived = 0;
}

}  // namespace vuPlatform
