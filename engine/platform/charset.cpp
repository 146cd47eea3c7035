// CP932 <-> UTF-8 through iconv. Conversions run only at the platform edge (window title,
// dialogs, glyph lookup), so a descriptor is opened per call.
#include "platform/charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace vuPlatform {
namespace {

// The bytes of the bad character that starts at text: in UTF-8 its first byte and the
// continuation bytes that follow it, as many as that byte announces (a byte no UTF-8 sequence
// starts with, or a sequence cut short, does not take the good characters after it); in CP932
// one byte (a bad byte pair may hide a good second byte, so only the first is given up).
size_t BadCharacterLength(const char* text, size_t left, bool utf8) {
  unsigned char c = static_cast<unsigned char>(*text);
  if (!utf8) return 1;
  size_t n = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (n > left) n = left;
  size_t taken = 1;
  while (taken < n && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80) ++taken;
  return taken;
}

// Converts, replacing each character that does not convert with the given replacement.
std::string Convert(const char* to, const char* from, const char* text, const char* replacement) {
  std::string out;
  if (text == nullptr) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  bool utf8 = std::strcmp(from, "UTF-8") == 0;
  size_t inLeft = std::strlen(text);
  char* in = const_cast<char*>(text);
  char buffer[256];
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += replacement;
      size_t skip = BadCharacterLength(in, inLeft, utf8);
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp932ToUtf8(const char* text) {
  return Convert("UTF-8", "CP932", text, "\xEF\xBF\xBD");
}
std::string Utf8ToCp932(const char* text) { return Convert("CP932", "UTF-8", text, "?"); }

uint32_t Cp932CharToUnicode(unsigned int code) {
  char in[3] = {};
  if (code > 0xFF) {
    in[0] = static_cast<char>(code >> 8);
    in[1] = static_cast<char>(code & 0xFF);
  } else {
    in[0] = static_cast<char>(code);
  }
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFD;
  char* ip = in;
  size_t inLeft = std::strlen(in);
  uint32_t result = 0xFFFD;
  char* op = reinterpret_cast<char*>(&result);
  size_t outLeft = sizeof result;
  if (iconv(cd, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1) || outLeft != 0)
    result = 0xFFFD;
  iconv_close(cd);
  return result;
}

}  // namespace vuPlatform
