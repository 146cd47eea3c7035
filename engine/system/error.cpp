// Error boxes, notices, questions and the debug log. Texts are CP932 and go to the platform
// as UTF-8; every formatted text is cut to its buffer rather than written past it.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "draw/draw.h"
#include "platform/charset.h"
#include "system/system.h"

namespace vuSystem {
namespace {

void (*beepHandler)() = nullptr;

void Beep() {
  if (beepHandler) beepHandler();
  else vuPlatform::Beep();
}

// The box text of Message and Ask: the formatted text and a line end in 256 bytes. A text
// that does not fit is cut, keeping room for the line end and never splitting a two-byte
// character.
void FormatBoxText(char (&buffer)[256], const char* format, va_list args) {
  int n = std::vsnprintf(buffer, sizeof buffer - 2, format, args);
  size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof buffer - 3);
  size_t safe = 0;
  while (safe < len) {
    size_t step = vuPlatform::IsCp932LeadByte(static_cast<unsigned char>(buffer[safe])) ? 2 : 1;
    if (safe + step > len) break;
    safe += step;
  }
  std::memcpy(buffer + safe, "\r\n", 3);
}

int ShowBox(vuPlatform::DialogKind kind, const char* text) {
  if (!state.cursorShown) {
    vuPlatform::ShowCursor(true);
    state.cursorShown = 1;
  }
  state.messageBoxOpen = 1;
  std::string utf8 = vuPlatform::Cp932ToUtf8(text);
  int answer = vuPlatform::Dialog(kind, vuPlatform::Cp932ToUtf8("メッセージ").c_str(), utf8.c_str());
  state.messageBoxOpen = 0;
  ResetFrameClock();
  return answer;
}

}  // namespace

void SetBeepHandler(void (*beep)()) { beepHandler = beep; }

int ReportError(const char* source, const char* message, int) {
  char text[256];
  std::snprintf(text, sizeof text, "%s : %s", source ? source : "", message ? message : "");
  Beep();
  vuPlatform::Dialog(vuPlatform::kDialogError, vuPlatform::Cp932ToUtf8("エラー発生").c_str(),
                     vuPlatform::Cp932ToUtf8(text).c_str());
  vuDraw::state.errorRaised = 1;
  return 0;
}

int ErrorRaised() { return vuDraw::state.errorRaised; }

int CheckError() {
  if (vuDraw::state.errorRaised) Shutdown();
  return vuDraw::state.errorRaised;
}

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

// Appends one line. The log is for the programmer's own machine, so lines end the way its
// text files do.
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
