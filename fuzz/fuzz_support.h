// What the fuzz targets share: an engine started once on the headless backend (silent dialogs,
// a 640 x 480 screen, the sound device), a scratch working directory, and file writing for the
// readers that only take a file name.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace fuzzsupport {

// A fault the sanitizers cannot see (a broken promise of a reader) stops the run like a crash,
// so libFuzzer keeps the input.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

// Once per process: the headless backend with a screen, which also opens the sound device and
// the fonts, and nothing written to standard error for the error boxes the inputs cause.
inline void StartEngine() {
  static bool started = false;
  if (started) return;
  started = true;
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuSystem::ResetState();
  vuDraw::ResetState();
  vuSound::ResetState();
  Require(vuDraw::Screen(640, 480, 1) == 1, "the headless screen opens");
}

// Once per process: a fresh directory for the files the readers open from the working
// directory (emap.txt, set.dat), so they belong to this run alone. Removed at exit.
inline const std::string& ScratchDir() {
  static std::string dir;
  if (!dir.empty()) return dir;
  // In memory where the system offers it: a save syncs its file, which on a disk costs a
  // hundred times the rest of a run.
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/vufuzz-XXXXXX" : "/tmp/vufuzz-XXXXXX";
  Require(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
  dir = pattern;
  std::atexit([] {
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "fuzz: %s left behind\n", dir.c_str());
  });
  return dir;
}

// Works in the scratch directory while it lives. libFuzzer reads its corpus and writes its
// findings by paths relative to where it started, so the directory is given back every time.
class InScratchDir {
 public:
  InScratchDir() {
    Require(getcwd(previous_, sizeof previous_) != nullptr, "the working directory is known");
    Require(chdir(ScratchDir().c_str()) == 0, "the scratch directory can be entered");
  }
  ~InScratchDir() { Require(chdir(previous_) == 0, "the working directory comes back"); }

 private:
  char previous_[4096] = {};
};

inline void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  Require(f != nullptr, "the input file can be written");
  Require(std::fwrite(data, 1, size, f) == size, "the whole input is written");
  std::fclose(f);
}

// A file beside the executable (where the engine's loaders look), named for this process so
// parallel runs do not share it. Removed at exit. It is a link into the scratch directory: the
// build folder is usually on a disk, where rewriting a file of the same name makes the file
// system flush it on close, which cost the targets writing an input per run most of their time.
inline const std::string& BesideExecutable(const char* extension) {
  static std::string name;
  if (!name.empty()) return name;
  name = "vufuzz-" + std::to_string(getpid()) + extension;
  static std::string path = std::string(vuSystem::GetDirectory(0)) + name;
  const std::string target = ScratchDir() + "/" + name;
  std::remove(path.c_str());
  // Without the link (a system that refuses one), the file itself lies beside the executable.
  if (symlink(target.c_str(), path.c_str()) != 0)
    std::fprintf(stderr, "fuzz: %s is a plain file\n", path.c_str());
  std::atexit([] { std::remove(path.c_str()); });
  return name;
}

}  // namespace fuzzsupport
