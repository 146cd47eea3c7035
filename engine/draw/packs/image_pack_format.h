// The image pack format on its own: entries of width, height, a zero-ended name and 15-bit pixel
// words, one after another with no header or index. Reading, searching and writing entries and
// converting pixels, without the draw-object table, so the pack tool and the fuzz target use
// exactly the engine's code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "draw/bmp.h"

namespace vuDraw {

inline constexpr int kPackNameMax = 127;  // the longest stored name the reader holds, in bytes

// The head of one entry as the reader found it.
struct ImagePackEntry {
  uint16_t width = 0;                // in pixels
  uint16_t height = 0;               // in rows
  char name[kPackNameMax + 1] = {};  // the stored name; empty when it was too long to hold
  bool nameTooLong = false;          // the stored name has more than kPackNameMax bytes
  int64_t offset = 0;                // where the entry begins in the file
  int64_t pixelOffset = 0;           // where its pixel words begin
  int64_t pixelBytes = 0;            // width x height x 2
  bool pixelsComplete = false;       // all pixel words lie inside the file
};

// How a read of an entry head ended.
enum class PackRead {
  kEntry,    // *entry holds the next entry; the file is at its pixel words
  kEnd,      // the file ends where an entry would begin (or inside its width and height)
  kCutName,  // the file ends inside a name, before its zero byte
};

// Reads the entry head at the file's position. fileSize is the file's length in bytes; it
// decides pixelsComplete. Nothing is allocated for the pixels.
PackRead ReadImagePackEntry(std::FILE* f, int64_t fileSize, ImagePackEntry* entry);

// Searches the file from its start for the entry stored under `name` (compared byte for byte:
// callers pass an upper-cased name). True with the file at the entry's pixel words; false when
// no entry has the name or the walk meets the end of the file. Names too long to hold never
// match and are stepped over.
bool FindImagePackEntry(std::FILE* f, const char* name, ImagePackEntry* entry);

// The length of an open file in bytes, the position kept; -1 when it cannot be told.
int64_t PackFileSize(std::FILE* f);

// The names of the bitmap files (*.bmp in any case) of a folder, sorted byte by byte: the
// directory's own order differs between file systems, and a pack's entries should not. A
// folder that cannot be read gives no names and sets *error.
std::vector<std::string> PackBitmapFiles(const std::string& folder, std::error_code* error);

// The name in upper case as the engine compares pack names: ASCII letters only, and the second
// byte of a double-byte (Shift-JIS) character is left alone.
std::string PackNameUpper(const char* name);
// The name an entry is stored under: the part after the last '/', in upper case.
std::string PackEntryName(const char* path);

// The pack word of a colour 0x00RRGGBB: 5 bits each of red (10..14), green (5..9) and blue
// (0..4). Only pure black gives 0; any other colour that would give 0 is stored as 1.
inline uint16_t PackWordFromRgb(uint32_t rgb) {
  if ((rgb & 0xFFFFFF) == 0) return 0;
  const uint32_t r = (rgb >> 19) & 31, g = (rgb >> 11) & 31, b = (rgb >> 3) & 31;
  const uint16_t word = static_cast<uint16_t>(r << 10 | g << 5 | b);
  return word != 0 ? word : 1;
}

// The colour 0x00RRGGBB of a pack word, each 5-bit field spread over 8 bits (31 gives 255).
inline uint32_t RgbFromPackWord(uint16_t word) {
  const uint32_t r = (word >> 10) & 31, g = (word >> 5) & 31, b = word & 31;
  return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}

// Where each 5-bit field of a pack word goes in a display pixel (red5Shift and its kin).
struct PackShifts {
  int red = 11;   // 5-6-5: red's top at bit 15
  int green = 6;  // 5-6-5: the 5 bits fill the top of the 6-bit field
  int blue = 0;
};

// Turns count little-endian pack words into display pixels.
void PackWordsToPixels(const uint8_t* words, uint16_t* pixels, int count, const PackShifts& shifts);

// The bytes of one entry: width, height, the name and its zero byte, then every pixel of the
// bitmap from the top row down. The name is stored as given.
std::string EncodeImagePackEntry(const char* name, const Bitmap& bitmap);

}  // namespace vuDraw
