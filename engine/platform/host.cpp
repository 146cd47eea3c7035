// POSIX files and system queries: the executable's path, XDG folders, memory and disk space.
#include "platform/host.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vuPlatform {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  // One byte is kept back and the string is built from the returned count, since readlink writes
  // no terminating zero.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

static std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // Only an absolute path is accepted: an unset, empty or relative value such as "conf" gives the
  // fallback.
  if (v != nullptr && v[0] == '/') return v;
  return fallback;
}

std::string ConfigDirectory() {
  const char* home = std::getenv("HOME");
  return EnvOr("XDG_CONFIG_HOME", std::string(home ? home : "") + "/.config");
}

std::string RuntimeDirectory() { return EnvOr("XDG_RUNTIME_DIR", "/tmp"); }

std::string DataHomeDirectory() {
  const char* home = std::getenv("HOME");
  return EnvOr("XDG_DATA_HOME", std::string(home ? home : "") + "/.local/share");
}

bool IsFile(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Makes each missing folder along the path; an existing one is left as it is.
bool MakeDirectories(const std::string& path) {
  // The search starts at 1 to skip a leading '/': "/a/b" yields "/a", then the whole path once
  // find returns npos.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    struct stat s {};
    if (stat(part.c_str(), &s) != 0 && mkdir(part.c_str(), 0700) != 0) return false;
    if (slash == std::string::npos) break;
  }
  // The loop lets an existing entry pass whatever its kind, so this decides whether the full path
  // really is a folder.
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool ChangeDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

uint64_t AvailableMemory() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[256];
  uint64_t kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    // The literal text must match before the number is read, so other lines leave kb alone;
    // without a match the result is 0.
    if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
      kb = v;
      break;
    }
  }
  std::fclose(f);
  return kb * 1024u;
}

uint64_t FreeDiskBytes(const char* path) {
  struct statvfs s {};
  if (statvfs(path, &s) != 0) return 0;
  // f_bavail counts blocks open to unprivileged users, in units of f_frsize; widening first keeps
  // the product in 64 bits.
  return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

}  // namespace vuPlatform
