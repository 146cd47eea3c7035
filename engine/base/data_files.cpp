// Files of an installed program: its read-only data under share/<name>/ beside bin/, and the
// player's own folder under $XDG_DATA_HOME for the files it writes. A program run from its
// build or unpacked folder never sees either: its files beside it win.
#include <cstdio>
#include <string>

#include "base/system.h"
#include "platform/host.h"

namespace vuSystem {
namespace {

// "/usr/games/bin/punimaru" gives folder "/usr/games/bin/" and name "punimaru".
void SplitExecutable(std::string* folder, std::string* name) {
  const std::string exe = vuPlatform::ExecutablePath();
  const size_t slash = exe.rfind('/');
  *folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
  *name = slash == std::string::npos ? exe : exe.substr(slash + 1);
}

std::string InstalledDataFolder() {
  std::string folder;
  std::string name;
  SplitExecutable(&folder, &name);
  if (folder.empty() || name.empty()) return std::string();
  return folder + "../share/" + name + "/";
}

bool CopyFile(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  const std::string part = to + ".new";
  FILE* out = std::fopen(part.c_str(), "wb");
  bool ok = out != nullptr;
  char buffer[4096];
  size_t n = 0;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    ok = std::fwrite(buffer, 1, n, out) == n;
  ok = ok && !std::ferror(in);
  std::fclose(in);
  if (out != nullptr && std::fclose(out) != 0) ok = false;
  // Renamed only when whole, so an interrupted first start never leaves half a file behind.
  ok = ok && std::rename(part.c_str(), to.c_str()) == 0;
  if (!ok) std::remove(part.c_str());
  return ok;
}

}  // namespace

std::string FindDataFile(const char* name) {
  const std::string file = name ? name : "";
  const std::string beside = std::string(GetDirectory(0)) + file;
  if (vuPlatform::IsFile(beside)) return beside;
  const std::string data = InstalledDataFolder();
  if (!data.empty() && !file.empty() && vuPlatform::IsFile(data + file)) return data + file;
  return beside;
}

int EnterPlayerFolder(const char* marker, const char* const* seeds, int seedCount) {
  if (marker == nullptr || marker[0] == '\0') return 0;
  if (vuPlatform::IsFile(marker)) return 0;  // run from a folder that holds its files
  if (vuPlatform::IsFile(std::string(GetDirectory(0)) + marker)) return 0;
  const std::string data = InstalledDataFolder();
  if (data.empty() || !vuPlatform::IsFile(data + marker)) return 0;
  std::string folder;
  std::string name;
  SplitExecutable(&folder, &name);
  const std::string home = vuPlatform::DataHomeDirectory();
  if (home.empty() || home[0] != '/') return -1;
  const std::string player = home + "/" + name;
  if (!vuPlatform::MakeDirectories(player)) return -1;
  for (int i = 0; seeds != nullptr && i < seedCount; ++i) {
    if (seeds[i] == nullptr || seeds[i][0] == '\0') continue;
    const std::string target = player + "/" + seeds[i];
    if (!vuPlatform::IsFile(target)) CopyFile(data + seeds[i], target);
  }
  return vuPlatform::ChangeDirectory(player) ? 1 : -1;
}

}  // namespace vuSystem
