// Paths, one-integer files and system queries. The directory separator is '/', and the folder
// that stood for the Windows directory is the user's configuration directory.
#include <climits>
#include <cstring>

#include "platform/host.h"
#include "base/system.h"

namespace vuSystem {
namespace {

const VersionRecord* injectedVersion = nullptr;

// Copies src into a 256-byte buffer, cutting what does not fit.
void Copy(char (&dst)[256], const char* src) { std::snprintf(dst, sizeof dst, "%s", src); }

}  // namespace

const char* GetDirectory(int saveDir) {
  Copy(state.exeDirectory, vuPlatform::ExecutablePath().c_str());
  char* slash = std::strrchr(state.exeDirectory, '/');
  if (slash) slash[1] = '\0';
  if (saveDir == 0 || state.dataRoot[0] == '\0') return state.exeDirectory;
  size_t len = std::strlen(state.exeDirectory);
  // The executable's folder name: what follows the slash before the trailing one. With none
  // (the executable lies in the root) the name found last time stays.
  for (size_t i = len >= 2 ? len - 1 : 0; i-- > 0;) {
    if (state.exeDirectory[i] == '/') {
      Copy(state.exeFolderName, state.exeDirectory + i + 1);
      break;
    }
  }
  char joined[256];
  std::snprintf(joined, sizeof joined, "%s/%s", state.dataRoot, state.exeFolderName);
  Copy(state.exeDirectory, joined);
  return state.exeDirectory;
}

void ReadDataRoot(const char* file) {
  std::string path = vuPlatform::ConfigDirectory();
  if (path != "/") path += '/';
  path += file;
  state.dataRoot[0] = '\0';
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return;
  char line[256] = {};
  if (std::fgets(line, sizeof line, f) == nullptr) line[0] = '\0';
  std::fclose(f);
  size_t len = std::strlen(line);
  if (len > 0 && line[len - 1] == '\n') line[--len] = '\0';
  if (len > 0 && line[len - 1] == '\r') line[--len] = '\0';  // a line written on Windows
  if (len > 0 && (line[len - 1] == '/' || line[len - 1] == '\\')) line[--len] = '\0';
  Copy(state.dataRoot, line);
}

const char* MakeExePath(const char* file) {
  char joined[256];
  std::snprintf(joined, sizeof joined, "%s%s", GetDirectory(0), file);
  Copy(state.pathBuffer, joined);
  return state.pathBuffer;
}

void WriteInt(const char* file, int value) {
  std::string path = std::string(GetDirectory(1)) + file;
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return;
  std::fprintf(f, "%d", value);
  std::fclose(f);
}

// A missing file or one without a number reads as 0.
int ReadInt(const char* file) {
  std::string path = std::string(GetDirectory(1)) + file;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return 0;
  int value = 0;
  if (std::fscanf(f, "%d", &value) != 1) value = 0;
  std::fclose(f);
  return value;
}

// There are no drive letters here: any drive names the file system of the working directory.
// Like the original, the count is a 32-bit integer and larger values wrap.
int GetDiskFree(char) {
  return static_cast<int>(static_cast<uint32_t>(vuPlatform::FreeDiskBytes(".")));
}

// Saturates rather than wraps: a machine with more than 2 GiB free answers the largest int.
int GetFreeMemory() {
  uint64_t bytes = vuPlatform::AvailableMemory();
  return bytes > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
}

int MapWindowsVersion(const VersionRecord& v) {
  switch (v.platformId) {
    case 0:
      return 310;
    case 1:
      if (v.major == 4) return v.minor == 0 ? 950 : 980;
      return v.major * 100 + v.minor;
    case 2:
      if (v.major == 5) return 2000;
      return v.major * 1000 + v.minor * 10;
    default:
      return -1;
  }
}

void SetVersionRecord(const VersionRecord* version) { injectedVersion = version; }

int GetWindowsVersion() {
  if (injectedVersion) return MapWindowsVersion(*injectedVersion);
  return MapWindowsVersion(VersionRecord{});  // this is not Windows: platform id -1
}

}  // namespace vuSystem
