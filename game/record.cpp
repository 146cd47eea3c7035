// The game record and set.dat. The file keeps fields 1 to 10 (three high scores, seven reserved
// values) as 40 little-endian bytes in CR-LF text form, so files written by the original stay
// readable both ways.
#include "game/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

GameRecord gameRecord;

namespace {
const char kSettingsFile[] = "set.dat";
constexpr int kDataBytes = 40;

void PutLe32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// A file nobody may write counts as read-only even for a user (root) whom the system would
// let write it anyway, so the rule does not depend on who plays.
bool ReadOnly(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return false;
  return access(path, W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int32_t GetLe32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}
}  // namespace

int EncodeCrLf(const uint8_t* data, int size, uint8_t* out) {
  int n = 0;
  for (int i = 0; i < size; ++i) {
    if (data[i] == 0x0A) out[n++] = 0x0D;
    out[n++] = data[i];
  }
  return n;
}

int DecodeCrLf(const uint8_t* stored, int size, uint8_t* out, int max) {
  int n = 0;
  for (int i = 0; i < size && n < max; ++i) {
    if (stored[i] == 0x0D && i + 1 < size && stored[i + 1] == 0x0A) ++i;
    out[n++] = stored[i];
  }
  return n;
}

void GameRecord::Reset() { *this = GameRecord{}; }

// Opening for reading and writing means a read-only file counts as unopenable, and then every
// high score is 1000. Scores the file does not hold (it is shorter than 12 data bytes) are 1000.
void GameRecord::LoadHighScores() {
  FILE* f = ReadOnly(kSettingsFile) ? nullptr : std::fopen(kSettingsFile, "r+b");
  if (f == nullptr) {
    for (int d = 0; d < 3; ++d) setHighScore(1000, d);
    return;
  }
  // At most every data byte doubled; anything past that cannot belong to the 40 data bytes.
  uint8_t stored[kDataBytes * 2];
  int size = static_cast<int>(std::fread(stored, 1, sizeof stored, f));
  std::fclose(f);
  uint8_t data[kDataBytes] = {};
  int n = DecodeCrLf(stored, size, data, kDataBytes);
  for (int d = 0; d < 3; ++d) setHighScore(n >= 4 * (d + 1) ? GetLe32(data + 4 * d) : 1000, d);
}

// Saving. The new scores go to a new file beside the old one, renamed over it, so a save that
// fails part-way leaves the old scores in place; the new file keeps the old one's permissions.
// Where the folder may not be written but the file may, the file is written in place, as the
// original's "w" did. A set.dat that is a symbolic link is saved beside its target, which gets
// the scores; the link stays.

namespace {

// A folder that refuses a new file or a rename in it, unlike a name taken by a folder.
bool FolderRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Over the old bytes first and the length cut after, so a write that fails leaves no empty file.
void WriteInPlace(const char* path, const uint8_t* bytes, int size) {
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  if (write(fd, bytes, static_cast<size_t>(size)) == size && ftruncate(fd, size) == 0) fsync(fd);
  close(fd);
}

void WriteBeside(const std::string& path, const uint8_t* bytes, int size) {
  const std::string temp = path + ".new";
  struct stat old {};
  mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (FolderRefused(errno)) WriteInPlace(path.c_str(), bytes, size);
    return;
  }
  bool ok = write(fd, bytes, static_cast<size_t>(size)) == size;
  ok = fchmod(fd, mode) == 0 && ok;
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return;
  int error = errno;
  unlink(temp.c_str());
  if (ok && FolderRefused(error)) WriteInPlace(path.c_str(), bytes, size);
}

}  // namespace

// A read-only file is left untouched, as opening it for writing would have failed.
void GameRecord::SaveSettings() {
  if (ReadOnly(kSettingsFile)) return;
  uint8_t data[kDataBytes];
  for (int i = 0; i < 10; ++i) PutLe32(data + 4 * i, fields_[1 + i]);
  uint8_t stored[kDataBytes * 2];
  int size = EncodeCrLf(data, kDataBytes, stored);
  struct stat link {};
  if (lstat(kSettingsFile, &link) != 0 || !S_ISLNK(link.st_mode)) {
    WriteBeside(kSettingsFile, stored, size);
    return;
  }
  char target[PATH_MAX];
  if (realpath(kSettingsFile, target) != nullptr)
    WriteBeside(target, stored, size);
  else
    WriteInPlace(kSettingsFile, stored, size);  // a link to no file yet: "w" makes its target
}
