// Shared test helpers.
#include "vutest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/vu.h"
#include "game/scene_machine.h"
#include "platform/headless/headless.h"
#include "support/sine_font.h"

namespace vutest {

// Puts back the headless backend and clears system, drawing, sound and scene state, so one test's
// leftovers cannot reach the next.
void ResetEngine() {
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuSystem::ResetState();
  vuDraw::ResetState();
  vuSound::ResetState();
  ResetSceneMachine();
}

// Does its work once per process: the static path marks it done, and a VU_SOUNDFONT already in the
// environment wins.
void UseSmallSoundFont() {
  static std::string path;
  if (!path.empty() || std::getenv("VU_SOUNDFONT") != nullptr) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "vutest-font-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real folder name from here on.
  if (mkdtemp(pattern.data()) == nullptr) return;  // the installed font then serves
  path = pattern + "/sine.sf2";
  WriteFile(path, SineSoundFont());
  setenv("VU_SOUNDFONT", path.c_str(), 1);
  // atexit takes a plain function pointer, so the lambda cannot capture; it reads this static
  // instead, which is built before the handler is registered and so outlives it.
  static const std::string folder = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
}

// Makes the new folder the working directory, so relative paths in a test land there.
TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
  std::string pattern = (std::filesystem::temp_directory_path() / "vutest-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : ".";
  if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

TempDir::~TempDir() {
  // Leave the folder before deleting it; if the way back fails, it is kept.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
  std::error_code ec;
  // Read-only files left by a test still go: make them writable first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vutest
