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

namespace vutest {

void ResetEngine() {
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuSystem::ResetState();
  vuDraw::ResetState();
  vuSound::ResetState();
  ResetSceneMachine();
}

TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
  std::string pattern = (std::filesystem::temp_directory_path() / "vutest-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : ".";
  if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

TempDir::~TempDir() {
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
  std::error_code ec;
  // Read-only files left by a test still go: make them writable first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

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
