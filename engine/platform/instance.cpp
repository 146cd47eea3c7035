// Single instance: a lock file in the user's runtime directory held for the whole run, and a
// local socket beside it on which a later copy asks the first to raise its window. Both files
// are removed when the instance is released.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/threads.h"

namespace vuPlatform {
namespace {

struct Instance {
  int lockFd = -1;
  int listenFd = -1;
  std::string lockPath;
  std::string socketPath;
  ThreadId listener = 0;
  ~Instance();
};
Instance instance;

// The file name is the text itself with '/' made harmless, unless the socket path would grow
// past what a local socket address can hold; then a hash of it.
std::string BasePath(const char* name) {
  std::string base = name;
  for (char& c : base)
    if (c == '/') c = '_';
  std::string dir = RuntimeDirectory() + "/";
  if (dir.size() + base.size() + 5 >= sizeof(sockaddr_un{}.sun_path)) {
    uint64_t h = 1469598103934665603ull;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    char hex[32];
    std::snprintf(hex, sizeof hex, "vu-%016llx", static_cast<unsigned long long>(h));
    base = hex;
  }
  return dir + base;
}

bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when the first copy took the request: it raises its window on the connection itself
// and may close its end before the request is written (no SIGPIPE for that).
bool AskFirstCopyToRaise(const std::string& socketPath) {
  sockaddr_un address{};
  if (!FillAddress(socketPath, &address)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool asked = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (asked) {
    ssize_t ignored = send(fd, "raise\n", 6, MSG_NOSIGNAL);
    (void)ignored;
  }
  close(fd);
  return asked;
}

void Listen(int fd, void (*onRaise)()) {
  for (;;) {
    int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR) continue;
      return;  // the socket was shut down
    }
    close(client);
    if (onRaise) onRaise();
  }
}

// Whether fd is still the file the path names: the copy before may have removed its lock file
// between our open and our lock, and a lock on a removed file keeps no later copy out.
bool StillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

bool AcquireSingleInstance(const char* name, void (*onRaise)()) {
  std::string base = BasePath(name);
  std::string lockPath = base + ".lock";
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no runtime directory to lock in: run without the rule
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      // The one word a second copy gives before it ends.
      if (AskFirstCopyToRaise(base + ".sock"))
        std::fprintf(stderr, "vu: another copy is already running: brought it to the front\n");
      else
        std::fprintf(stderr, "vu: another copy is already running (%s); it did not answer\n",
                     lockPath.c_str());
      return false;
    }
    if (!StillNamed(fd, lockPath)) {
      close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return true;  // the file keeps changing under us: run without the rule
  // A program holds one lock: one taken before under another name goes.
  ReleaseSingleInstance();
  instance.lockFd = fd;
  instance.lockPath = lockPath;
  instance.socketPath = base + ".sock";
  sockaddr_un address{};
  if (!FillAddress(instance.socketPath, &address)) return true;
  unlink(instance.socketPath.c_str());  // left by a copy that crashed; we hold the lock now
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return true;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0) {
    close(s);
    return true;
  }
  instance.listenFd = s;
  // Without a thread a later copy's request goes unanswered; the lock still holds.
  instance.listener = StartLoopThread(
      "vu instance", [s, onRaise] { Listen(s, onRaise); }, [s] { shutdown(s, SHUT_RDWR); });
  return true;
}

void ReleaseSingleInstance() {
  if (instance.listenFd >= 0) {
    shutdown(instance.listenFd, SHUT_RDWR);
    JoinThread(instance.listener);
    instance.listener = 0;
    close(instance.listenFd);
    unlink(instance.socketPath.c_str());
  }
  // The lock file goes while still held; a copy that opened it meanwhile sees it gone and
  // makes a new one (StillNamed).
  if (instance.lockFd >= 0) {
    unlink(instance.lockPath.c_str());
    flock(instance.lockFd, LOCK_UN);
    close(instance.lockFd);
  }
  instance.lockFd = -1;
  instance.listenFd = -1;
}

// A program that ends through exit() without the release (the missing stage map) releases here:
// a listener thread still running would make the exit abort, and the files would stay.
Instance::~Instance() { ReleaseSingleInstance(); }

}  // namespace vuPlatform
