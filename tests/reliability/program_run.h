// The game as a program of its own, for surroundings a process sees only from outside: its own
// folder (a hard link to the built game with the files chosen beside it), its environment, its
// user (a root test runner can start it as "nobody", for whom permission bits hold), its exit
// status and what it wrote to standard error.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "reliability/game_run.h"
#include "support/vutest.h"

namespace reltest {

inline constexpr uid_t kNobody = 65534;
inline const std::string kNoSessionBus = "unix:path=/nonexistent/vu-test-session-bus";

inline bool RunningAsRoot() { return geteuid() == 0; }

struct Launch {
  std::vector<std::string> args;  // after the program name
  std::vector<std::string> env;   // "NAME=value" added or replaced; "NAME" alone removes it
  std::string cwd = ".";
  bool asNobody = false;          // only honoured when the test runs as root
  int timeoutSeconds = 300;
};

struct Outcome {
  bool exited = false;
  int status = -1;  // exit status, when exited
  int signal = 0;   // the signal that ended it, else 0
  bool timedOut = false;
  std::string err;  // standard error (standard output is dropped)
};

namespace detail {
inline std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}
}  // namespace detail

// A shell function for the scripts of tests that drive a program from outside: `state PID`
// says on standard error whether the program still runs and, if it does, where each of its
// threads waits, so that a test which gave up waiting for it shows why.
inline const char kShowProgramState[] =
    "state() { [ -n \"$1\" ] || return 0; if [ -d /proc/$1 ]; then echo \"program $1 still runs:\" >&2; "
    "for t in /proc/$1/task/*; do echo \"  thread $(cat $t/comm): "
    "$(sed -n 's/^State:[[:space:]]*//p' $t/status), waiting in $(cat $t/wchan)\" >&2; done; "
    "else echo \"program $1 has ended\" >&2; fi; }; ";

// Starts `program` and waits for it (killing it after the timeout).
inline Outcome RunProgram(const std::string& program, const Launch& launch) {
  vutest::UseSmallSoundFont();
  Outcome out;
  std::vector<std::string> args = {program};
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  // Under the sanitizers, leaks inside system libraries (fontconfig, D-Bus, the GL driver SDL
  // loads) are not the program's; the list is shared with the fuzz runs.
  std::vector<std::string> changes = {"LSAN_OPTIONS=suppressions=" VU_SOURCE_DIR
                                      "/fuzz/lsan.supp:print_suppressions=0"};
  // A desktop names its session bus. Without one, SDL's start under X makes libdbus fork a
  // dbus-launch from a program that already runs threads, and a child stuck between its fork and
  // its exec keeps the program waiting on a pipe for ever; a bus that is not there is refused at
  // once instead.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
    changes.push_back("DBUS_SESSION_BUS_ADDRESS=" + kNoSessionBus);
  changes.insert(changes.end(), launch.env.begin(), launch.env.end());
  std::vector<std::string> env = detail::MergedEnvironment(changes);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const bool dropUser = launch.asNobody && RunningAsRoot();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return out;
  const pid_t pid = fork();
  if (pid < 0) return out;
  if (pid == 0) {  // only calls that are safe between fork and exec
    setpgid(0, 0);  // a group of its own, so whatever it starts can be ended with it
    dup2(pipeFds[1], 2);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 1);
    if (chdir(launch.cwd.c_str()) != 0) _exit(126);
    if (dropUser && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                     setresuid(kNobody, kNobody, kNobody) != 0))
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  // <chrono> cannot be used here: its unit names do not exist in the CP932 literals.
  auto nowMs = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
  };
  const int64_t deadline = nowMs() + int64_t{launch.timeoutSeconds} * 1000;
  // Once the program has ended, what it started and left behind may still hold standard error
  // open: read on for a moment, then end them, instead of waiting for the deadline.
  int64_t endedAt = -1;
  int wstatus = 0;
  char buffer[4096];
  for (;;) {
    const int64_t now = nowMs();
    if (endedAt < 0 && waitpid(pid, &wstatus, WNOHANG) == pid) endedAt = now;
    if (endedAt >= 0 && now - endedAt > 2000) break;
    if (now >= deadline) {
      out.timedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, 200);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.err.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  if (endedAt < 0) {
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
  }
  kill(-pid, SIGKILL);  // anything of its group still running
  out.exited = WIFEXITED(wstatus);
  if (out.exited) out.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) out.signal = WTERMSIG(wstatus);
  return out;
}

// A folder of its own for the game, next to the build (so the game can be a hard link to the
// built one): the program, and beside it only the files a test chooses. Removed afterwards.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = BuildDir() + "/reliability-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a folder beside the build";
      return;
    }
    path_ = pattern;
    chmod(path_.c_str(), 0755);  // the game may run as another user
    const std::string built = BuildDir() + "/punimaru";
    if (link(built.c_str(), program().c_str()) != 0) {
      std::error_code ec;
      std::filesystem::copy_file(built, program(), ec);
      if (ec) ADD_FAILURE() << "cannot place the game in " << path_;
    }
  }
  ~ProgramFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string program() const { return path_ + "/punimaru"; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // A file the build put beside the game, placed beside this copy.
  void Place(const std::string& name) const {
    vutest::WriteFile(File(name), vutest::ReadFile(BuildDir() + "/" + name));
  }
  void Write(const std::string& name, const std::string& bytes) const {
    vutest::WriteFile(File(name), bytes);
  }

 private:
  std::string path_;
};

// Key scripts for the runner. The title's cursor starts on the game-start item.
// Start at once on easy and then play no more.
inline const char kStartAndIdle[] = "5 X down\n6 X up\n";
// Down to the difficulty item, twice to hard (stage 9, dense fire), up and start, then idle
// until the ships are lost and GAME OVER returns to the title.
inline const char kHardAndIdle[] =
    "5 DOWN down\n6 DOWN up\n8 X down\n9 X up\n11 X down\n12 X up\n14 UP down\n15 UP up\n"
    "17 X down\n18 X up\n";

// The scenes of a trace written by --trace, one per frame.
inline std::vector<int> TraceScenes(const std::string& trace) {
  std::vector<int> scenes;
  size_t at = 0;
  while ((at = trace.find("\"scene\":", at)) != std::string::npos) {
    at += 8;
    scenes.push_back(std::atoi(trace.c_str() + at));
  }
  return scenes;
}

// How often the trace goes from the game scene back to the title.
inline int ReturnsToTitle(const std::vector<int>& scenes) {
  int n = 0;
  for (size_t i = 1; i < scenes.size(); ++i) n += scenes[i - 1] == 1 && scenes[i] == 3;
  return n;
}

// The error box's title as the program writes it to standard error (UTF-8; narrow literals
// here are CP932).
inline const std::string kErrorBoxTitle = reinterpret_cast<const char*>(u8"エラー発生");

inline bool HasSanitizerReport(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

}  // namespace reltest
