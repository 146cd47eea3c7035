// The open-font level of text: the face list, making and deleting fonts from the font record,
// colours and background mode, one-line text, and the debug text calls.
#include "draw/text/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/draw.h"
#include "draw/text/text_context.h"
#include "platform/charset.h"
#include "draw/text/glyph_cache.h"

namespace vuDraw {
namespace {

const char kMinchoFace[] = "標準明朝";
const char kGothicFace[] = "標準ゴシック";

// Copies a face name into the record, cut at a character boundary so that a long name can
// neither run past the 32-byte field nor leave half a character behind.
void SetFaceName(const char* name) {
  char* out = state.fontDesc.lfFaceName;
  std::memset(out, 0, sizeof state.fontDesc.lfFaceName);
  size_t at = 0;
  while (name != nullptr) {
    const text::Char c = text::NextChar(name, at);
    if (c.bytes == 0 || at + c.bytes > sizeof state.fontDesc.lfFaceName - 1) break;
    std::memcpy(out + at, name + at, c.bytes);
    at += c.bytes;
  }
}

void FillRecord(int height, int angle, int weight, int italic, int underline) {
  LogFont& d = state.fontDesc;
  d.lfHeight = height;
  state.fontHeight = height;
  d.lfWidth = 0;
  d.lfEscapement = static_cast<int32_t>(static_cast<int64_t>(angle) * 10);
  d.lfWeight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
  d.lfItalic = static_cast<uint8_t>(italic & 0xFF);
  d.lfUnderline = static_cast<uint8_t>(underline & 0xFF);
  d.lfCharSet = kShiftJisCharSet;
}

void CharSetFromList(const char* face) {
  if (face == nullptr) return;
  for (int i = 0; i < kFaceListSize; ++i) {
    if (std::strcmp(state.faceList[i].faceName, face) != 0) continue;
    state.fontDesc.lfCharSet = state.faceList[i].charSet;
    return;
  }
}

}  // namespace

namespace text {

void OpenFontOn(int target) {
  MakeFontFromDesc();
  TakeContext(target);
}

void SetFace(int face) {
  if (face == 0) SetFaceName(kMinchoFace);
  if (face == 1) SetFaceName(kGothicFace);
}

void CreateFontOn(int target, int face, int height, int angle, int weight, int italic,
                  int underline) {
  SetFace(face);
  FillRecord(height, angle, weight, italic, underline);
  OpenFontOn(target);
}

void CreateFontByNameOn(int target, const char* face, int height, int angle, int weight, int italic,
                        int underline) {
  SetFaceName(face);
  FillRecord(height, angle, weight, italic, underline);
  CharSetFromList(face);
  OpenFontOn(target);
}

}  // namespace text

void PrepareFonts() { vuPlatform::PrepareFonts(); }

void InitFonts() {
  state.fontDesc = LogFont{};
  for (FaceListEntry& e : state.faceList) e = FaceListEntry{};
  state.faceCount = 0;
  for (const vuPlatform::FaceEntry& face : vuPlatform::ListFontFaces()) {
    if (state.faceCount >= kFaceListSize) break;
    // A name the record cannot hold whole, or that has no CP932 form, could never be asked for.
    const std::string name = vuPlatform::Utf8ToCp932(face.name.c_str());
    if (name.size() >= sizeof state.faceList[0].faceName) continue;
    if (name.find('?') != std::string::npos && face.name.find('?') == std::string::npos) continue;
    FaceListEntry& e = state.faceList[state.faceCount++];
    std::memcpy(e.faceName, name.c_str(), name.size() + 1);
    e.charSet = face.japanese ? kShiftJisCharSet : kAnsiCharSet;
  }
  state.blitAfterCompose = 1;
}

void FreeFonts() {
  state.fontDesc = LogFont{};
  state.textDC = TextContext{};
  state.fontHandle = 0;
  ReleaseFontCache();
}

void CreateFont(int face, int height, int angle, int weight, int italic, int underline) {
  text::CreateFontOn(kTextOnBackBuffer, face, height, angle, weight, italic, underline);
}

void CreateFontByName(const char* face, int height, int angle, int weight, int italic,
                      int underline) {
  text::CreateFontByNameOn(kTextOnBackBuffer, face, height, angle, weight, italic, underline);
}

void DeleteFont() { text::ReleaseContext(); }

void SetTextColors(uint32_t textColor, uint32_t back, int transparent) {
  state.textDC.textColor = textColor;
  state.textDC.backColor = back;
  state.textDC.backMode = transparent ? kBkTransparent : kBkOpaque;
  state.textColor = textColor;
  state.shadowColor = back;
}

void PutText(int x, int y, const char* s) {
  if (s == nullptr) return;
  text::TextOut(x, y, s, std::strlen(s));
}

void DebugText(int x, int y, const char* s) {
  CreateFont(1, 12, 0, 0, 0, 0);
  SetTextColors(0xFFFFFF, 0x800000, 0);
  PutText(x, y, s);
  DeleteFont();
}

void DebugTextF(int x, int y, const char* format, ...) {
  char buffer[256] = {};
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);  // a longer text is cut, never overrun
    va_end(args);
  }
  DebugText(x, y, buffer);
}

}  // namespace vuDraw
