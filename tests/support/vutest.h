// Helpers shared by the test programs: a fresh engine on the headless backend and a scratch
// working directory per test.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace vutest {

// Headless backend, clock 0, start-up defaults in every engine record, dialogs counted but not
// echoed, no scene routines.
void ResetEngine();

// Makes a fresh directory and works in it until destroyed (files like set.dat and DEBUG.TXT
// are opened relative to the working directory).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

// Reads or writes a whole file as bytes.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Points VU_SOUNDFONT at a small sine-wave soundfont (written once per test program) unless the
// variable is set already: tests that start the game but do not test its music then load a
// soundfont in a moment instead of a full General MIDI font.
void UseSmallSoundFont();

// A test fixture that starts every case from a fresh engine in a scratch directory.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }
  TempDir dir_;
};

}  // namespace vutest
