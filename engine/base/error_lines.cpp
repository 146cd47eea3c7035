// The English line beside every error box: "vu: SOURCE: CAUSE" on standard error, and in the
// debug log when the program keeps one. The cause is said in plain words: the fixed messages
// have theirs here, and a loader that knows more (the file, the paths tried, the system's
// reason) gives it in full through ReportErrorBecause.
#include "base/error_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/system.h"
#include "platform/charset.h"

namespace vuSystem {
namespace {

// The engine's fixed messages (CP932) and what they mean.
struct Cause {
  const char* message;
  const char* english;
};
const Cause kCauses[] = {
    {"BMPファイルを読み込めません", "cannot read the BMP picture"},
    {"WAVEファイルを読み込めません", "cannot read the WAVE sound"},
    {"WAVEリソースが見つかりません", "no WAVE file or built-in sound of that name"},
    {"パックファイル名が指定されていません", "no pack file is open"},
    {"ファイル名またはリソース名が長すぎます", "the file or resource name is too long"},
    {"ファイル名が長すぎます", "the file name is too long"},
    {"オブジェクト数が多過ぎます", "every object slot is in use"},
    {"ミックス数が多過ぎます", "too many copies asked for one sound"},
    {"サウンドバッファが生成できません", "cannot make the sound's buffer"},
    {"ストリーミング再生できません", "cannot stream the sound"},
    {"再生フォーマットを変更できません", "cannot change the output format"},
    {"スプライトを作成できません", "cannot make the picture's surface"},
    {"サーフェース間で展開できません", "cannot copy the picture between surfaces"},
    {"画面をフルカラーにして下さい", "the desktop needs more than 16 bits per pixel"},
    {"解像度が変更できません", "cannot set the screen's size"},
    {"裏画面が生成できません", "cannot make the back buffer"},
    {"Bufferスプライトが生成できません", "cannot make the Buffer sprite"},
    {"Screenスプライトが生成できません", "cannot make the Screen sprite"},
    {"Fontスプライトが生成できません", "cannot make the Font sprite"},
    {"Fontバッファスプライトが生成できません", "cannot make the Font buffer sprite"},
    {"ウェイトNoが範囲外です", "the wait slot number is outside 1..10"},
};

}  // namespace

std::string EnglishCause(const char* message) {
  if (message == nullptr || *message == '\0') return "failed";
  for (const Cause& c : kCauses)
    if (std::strcmp(c.message, message) == 0) return c.english;
  // A message of the game's own: said as it is.
  return vuPlatform::Cp932ToUtf8(message);
}

void WriteErrorLine(const char* source, const std::string& cause) {
  std::string line = "vu: ";
  line += source && *source ? vuPlatform::Cp932ToUtf8(source) : std::string("error");
  line += ": " + cause + "\n";
  std::fputs(line.c_str(), stderr);
  // The debug log gets it too once the program keeps one (a DEBUG.TXT in the working
  // directory); none is started for it.
  if (access("DEBUG.TXT", F_OK) != 0) return;
  FILE* log = std::fopen("DEBUG.TXT", "a");
  if (log == nullptr) return;
  std::fputs(line.c_str(), log);
  std::fclose(log);
}

std::string OpenProblem(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return "";
}

}  // namespace vuSystem
