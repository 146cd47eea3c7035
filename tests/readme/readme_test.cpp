// The README kept honest against the program: its option list is the one --help prints, and the
// files it says a run writes appear when the game is played (to GAME OVER) by a key script.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/vutest.h"

namespace {

const std::string kProgram = std::string(VU_BINARY_DIR) + "/punimaru";

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
  pclose(p);
  return out;
}

// The option names of lines that start with an option ("  --scale N  ..." or "-h, --help ...").
std::set<std::string> OptionNames(const std::string& text) {
  std::set<std::string> names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] != '-') continue;
    std::istringstream words(line.substr(start));
    std::string word;
    while (words >> word && word[0] == '-') {
      if (word.back() == ',') word.pop_back();
      names.insert(word);
      if (line.find(", ", start) == std::string::npos) break;
    }
  }
  return names;
}

// The fenced block under the README's "## Options" heading.
std::string ReadmeOptions(const std::string& readme) {
  const size_t heading = readme.find("\n## Options");
  const size_t open = readme.find("```", heading);
  const size_t close = readme.find("```", open + 3);
  if (heading == std::string::npos || open == std::string::npos || close == std::string::npos)
    return "";
  return readme.substr(open + 3, close - open - 3);
}

long FileSize(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 ? static_cast<long>(s.st_size) : -1;
}

const std::string readme = vutest::ReadFile(std::string(VU_SOURCE_DIR) + "/README.md");

TEST(Readme, ListsTheOptionsHelpPrints) {
  const std::set<std::string> documented = OptionNames(ReadmeOptions(readme));
  const std::set<std::string> printed = OptionNames(Output(kProgram + " --help"));
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(documented, printed);
}

TEST(Readme, TheFilesItSaysARunWritesAreWritten) {
  vutest::TempDir dir;
  std::filesystem::copy_file(std::string(VU_BINARY_DIR) + "/emap.txt", "emap.txt");
  vutest::WriteFile("keys.txt", "# start a game and let the formation win\n30 X down\n32 X up\n");
  const std::string run = kProgram +
                          " --headless --frames 1500 --seed 3 --keys keys.txt --shot 100:shot.bmp"
                          " --trace trace.jsonl --audio-out audio.wav 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);
  // What the README's "Written" list names, with what it says of each.
  ASSERT_NE(readme.find("`set.dat` in the working directory, at each game over: 40 bytes"),
            std::string::npos);
  EXPECT_GE(FileSize("set.dat"), 40);
  for (const char* option : {"--shot", "--trace", "--audio-out"})
    EXPECT_NE(readme.find(option), std::string::npos) << option;
  EXPECT_GT(FileSize("shot.bmp"), 640 * 480 * 3);
  EXPECT_GT(FileSize("trace.jsonl"), 0);
  EXPECT_GT(FileSize("audio.wav"), 44);
}

}  // namespace
