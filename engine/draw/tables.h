// The lookup tables the pixel-level blitters read: sine, pixel to 5-bit components, and the
// per-field fade, add and subtract tables, built once by the screen set-up from the back
// buffer's pixel format. Index order is [field 0 red, 1 green, 2 blue][...].
#pragma once
#include <cstdint>
#include <memory>

namespace vuDraw {

// @cond internal

inline constexpr int kSineEntries = 450;     // whole degrees 0..449, so cosine is sine + 90
inline constexpr int kNoiseEntries = 10000;  // entries of the noise table

// The tables, built once; the big ones stay empty until the screen is set up.
struct TableState {
  int sineTable[kSineEntries] = {};  // sin(i degrees) x 360, truncated
  // The big tables live on the heap and stay empty until the screen is set up.
  std::unique_ptr<uint8_t[][3]> pixelToRgb5;               // [65536][r, g, b]
  std::unique_ptr<uint16_t[][32][32][32]> crossFadeTable;  // [3][level][dest][src]
  std::unique_ptr<uint16_t[][32][32][32]> fadeAddTable;    // [3][level][dest][src]
  std::unique_ptr<uint16_t[][32][32]> subtractTable;       // [3][dest][src]
  uint16_t average3Table[94] = {};  // i / 3, for the sum of three five-bit fields
  std::unique_ptr<uint8_t[]> noiseTable;  // [10000], each 0..2
};

void BuildSineTable();  // fills sineTable; needs nothing else
// Every other table, in the order pixelToRgb5, crossFadeTable, fadeAddTable, subtractTable,
// average3Table, noiseTable (which draws from the shared random generator).
void BuildPixelTables();

// @endcond

}  // namespace vuDraw
