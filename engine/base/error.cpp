// Error boxes, notices, questions and the debug log. Texts are CP932 and go to the platform
// as UTF-8; every formatted text is cut to its buffer rather than written past it, and never in
// the middle of a two-byte character.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/charset.h"
#include "base/error_lines.h"
#include "base/system.h"

namespace vuSystem {
namespace {

void (*beepHandler)() = nullptr;

void Beep() {
  if (beepHandler)
    beepHandler();
  else
    vuPlatform::Beep();
}

// The length of the longest prefix of text[0..length) that ends on a character boundary.
size_t WholeCharacters(const char* text, size_t length) {
  size_t safe = 0;
  while (safe < length) {
    size_t step = vuPlatform::IsCp932LeadByte(static_cast<unsigned char>(text[safe])) ? 2 : 1;
    if (safe + step > length) break;
    safe += step;
  }
  return safe;
}

// The length vsnprintf wrote into a buffer of the given size, whatever it wanted to write.
size_t Written(int result, size_t size) {
  if (result < 0) return 0;
  return static_cast<size_t>(result) < size ? static_cast<size_t>(result) : size - 1;
}

// The box text of Message and Ask: the formatted text and a line end in 256 bytes.
void FormatBoxText(char (&buffer)[256], const char* format, va_list args) {
  constexpr size_t kRoom = sizeof buffer - 2;  // the line end and its terminator follow
  size_t length = Written(std::vsnprintf(buffer, kRoom, format, args), kRoom);
  std::memcpy(buffer + WholeCharacters(buffer, length), "\r\n", 3);
}

int ShowBox(vuPlatform::DialogKind kind, const char* text) {
  if (!state.cursorShown) {
    vuPlatform::ShowCursor(true);
    state.cursorShown = 1;
  }
  state.messageBoxOpen = 1;
  std::string utf8 = vuPlatform::Cp932ToUtf8(text);
  int answer =
      vuPlatform::Dialog(kind, vuPlatform::Cp932ToUtf8("メッセージ").c_str(), utf8.c_str());
  state.messageBoxOpen = 0;
  ResetFrameClock();
  return answer;
}

}  // namespace

void SetBeepHandler(void (*beep)()) { beepHandler = beep; }

namespace {

// The time an error box stays open is no frame time either: the clock restarts when it closes,
// as after a notice, so a box met during play does not throw every actor across the screen.
int ShowErrorBox(const char* source, const char* message) {
  char text[256];
  size_t length = Written(
      std::snprintf(text, sizeof text, "%s : %s", source ? source : "", message ? message : ""),
      sizeof text);
  text[WholeCharacters(text, length)] = '\0';
  Beep();
  vuPlatform::Dialog(vuPlatform::kDialogError, vuPlatform::Cp932ToUtf8("エラー発生").c_str(),
                     vuPlatform::Cp932ToUtf8(text).c_str());
  state.errorRaised = 1;
  ResetFrameClock();
  return 0;
}

}  // namespace

// The English line goes first: it is on standard error even while the box waits.
int ReportError(const char* source, const char* message, int) {
  WriteErrorLine(source, EnglishCause(message));
  return ShowErrorBox(source, message);
}

int ReportErrorBecause(const char* source, const char* message, const std::string& cause) {
  WriteErrorLine(source, cause.empty() ? EnglishCause(message) : cause);
  return ShowErrorBox(source, message);
}

int ErrorRaised() { return state.errorRaised; }

void Message(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  FormatBoxText(text, format, args);
  va_end(args);
  ShowBox(vuPlatform::kDialogNotice, text);
}

int Ask(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  FormatBoxText(text, format, args);
  va_end(args);
  return ShowBox(vuPlatform::kDialogQuestion, text) == vuPlatform::kAnswerYes ? 1 : 0;
}

// Appends one line. The log is read on the machine that wrote it, so lines end the way its
// text files do (a line feed here).
int Log(const char* format, ...) {
  FILE* f = std::fopen("DEBUG.TXT", "a");
  if (f == nullptr) return 0;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  return std::fclose(f);
}

}  // namespace vuSystem
