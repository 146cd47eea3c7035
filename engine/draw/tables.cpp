// Building the lookup tables from the pixel-format fields the screen set-up derived.
#include "draw/tables.h"

#include <algorithm>
#include <cmath>

#include "draw/draw.h"
#include "base/system.h"

namespace vuDraw {
namespace {

// A field maximum of 63 means six bits and so 64 values; any other maximum is treated as five
// bits, 32 values.
int FieldLimit(uint32_t max) { return max == 63 ? 64 : 32; }
// Six-bit values lose their lowest bit, so 40 and 41 both become 20 and 63 becomes 31.
uint8_t To5(int v, uint32_t max) { return static_cast<uint8_t>(max == 63 ? v >> 1 : v); }

void BuildPixelToRgb5() {
  // The trailing () zeroes the table: with three 32-value fields the loops reach at most half of
  // the 65536 entries.
  state.pixelToRgb5.reset(new uint8_t[65536][3]());
  const int rn = FieldLimit(state.redMax), gn = FieldLimit(state.greenMax);
  const int bn = FieldLimit(state.blueMax);
  for (int r = 0; r < rn; ++r)
    for (int g = 0; g < gn; ++g)
      for (int b = 0; b < bn; ++b) {
        // Blue sits in the lowest bits of both 16-bit formats.
        const int index = ((r << state.redShift) + (g << state.greenShift) + b) & 0xFFFF;
        uint8_t* e = state.pixelToRgb5[index];
        e[0] = To5(r, state.redMax);
        e[1] = To5(g, state.greenMax);
        e[2] = To5(b, state.blueMax);
      }
}

// value must return 0..31: its result is shifted unmasked, so a larger one would spill out of its
// field.
template <typename Fn>
void FillLevelTable(std::unique_ptr<uint16_t[][32][32][32]>& table, const uint16_t shifts[3],
                    Fn value) {
  table.reset(new uint16_t[3][32][32][32]);
  for (int f = 0; f < 3; ++f)
    for (int level = 0; level < 32; ++level)
      for (int d = 0; d < 32; ++d)
        for (int s = 0; s < 32; ++s)
          table[f][level][d][s] = static_cast<uint16_t>(value(level, d, s) << shifts[f]);
}

}  // namespace

void BuildSineTable() {
  // The cast truncates toward zero: 45 degrees gives 254, 225 gives -254.
  for (int i = 0; i < kSineEntries; ++i)
    state.sineTable[i] = static_cast<int>(std::sin(i * 2 * M_PI / 360) * 360);
}

void BuildPixelTables() {
  const uint16_t shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  BuildPixelToRgb5();
  // Level 0 keeps the destination, 31 gives the source. Level 10 with d 20, s 25 gives 10 + 4 =
  // 14; the sum cannot pass 31, so it needs no upper clamp.
  FillLevelTable(state.crossFadeTable, shifts, [](int level, int d, int s) {
    return std::max(0, d - level) + std::max(0, s - (31 - level));
  });
  // Only the destination fades; the source is added whole, so level 5 with d 30, s 10 makes 35,
  // clamped to 31.
  FillLevelTable(state.fadeAddTable, shifts,
                 [](int level, int d, int s) { return std::min(31, std::max(0, d - level) + s); });
  state.subtractTable.reset(new uint16_t[3][32][32]);
  for (int f = 0; f < 3; ++f)
    for (int d = 0; d < 32; ++d)
      for (int s = 0; s < 32; ++s)
        state.subtractTable[f][d][s] = static_cast<uint16_t>(std::max(0, d - s) << shifts[f]);
  // Three fields of at most 31 sum to 0..93, hence 94 entries.
  for (int i = 0; i < 94; ++i) state.average3Table[i] = static_cast<uint16_t>(i / 3);
  state.noiseTable.reset(new uint8_t[kNoiseEntries]);
  for (int i = 0; i < kNoiseEntries; ++i)
    state.noiseTable[i] = static_cast<uint8_t>(vuSystem::Rand() % 3);
}

}  // namespace vuDraw
