// Conversion between the engine's CP932 (Shift-JIS) texts and the UTF-8 the platform speaks.
#pragma once
#include <cstdint>
#include <string>

namespace vuPlatform {

// Bytes that do not decode are replaced with U+FFFD; the result is always valid UTF-8.
std::string Cp932ToUtf8(const char* text);
std::string Utf8ToCp932(const char* text);

// The CP932 lead-byte rule: 0x81..0x9F and 0xE0..0xFC start a two-byte character.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One CP932 character (1 or 2 bytes) to its Unicode code point; 0xFFFD when it has none.
uint32_t Cp932CharToUnicode(unsigned int code);

}  // namespace vuPlatform
