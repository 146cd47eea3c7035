// What the geometry family keeps between calls, a part of the one vuDraw record (draw.h): the
// row effects' phases, the tunnel's table and the running wipe's settings.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace vuDraw {

// @cond internal

// Each animated effect keeps one phase or scroll of its own, whoever calls it, advanced by
// speed x frameSeconds on every call.
struct TransformState {
  float wavePhase = 0.0f;  // degrees
  int waveRowSign = 1;     // interlaced waves: flips after every row, also from call to call
  float tiledScrollX = 0.0f;  // DrawTiledScroll's horizontal offset, pixels in -width..0
  float tiledScrollY = 0.0f;  // DrawTiledScroll's vertical offset, pixels in -height..0
  float waveScrollPhase = 0.0f;  // degrees
  float waveScrollRows = 0.0f;   // DrawWaveScroll's scroll, rows in 0 .. height - 1
  float tiledWavePhase = 0.0f;  // degrees
  float tiledWaveRows = 0.0f;   // DrawTiledWaveScroll's scroll, rows in 0 .. tile height - 1
  float rollPhase = 0.0f;  // rows
};

inline constexpr int kTunnelEntries = 640 * 480;  // the tunnel table's size, one screen

// One pixel of the tunnel: the texture position it shows.
struct TunnelEntry {
  int16_t u = 0;  // texture column, 0 .. texWidth - 1
  int16_t v = 0;  // texture row, 0 .. texHeight - 1
};

// The table BuildTunnel made and the sizes it was made for.
struct TunnelState {
  std::unique_ptr<TunnelEntry[]> tunnelTable;  // kTunnelEntries, made by the first BuildTunnel
  // Each entry as one index into the texture laid out in blocks of 16 x 16 texels, without
  // padding: in 16 bits when the texture has at most 65536 pixels, else in 32 bits.
  std::unique_ptr<uint16_t[]> tunnelIndex16;
  std::unique_ptr<uint32_t[]> tunnelIndex;
  // With 16-bit indices, each row also as runs of equal entries (neighbours mostly show the
  // same texel), 1..8 entries long: index | first column << 16. tunnelRowRuns[j] is row j's
  // first run (one more for the end); the first tunnelRowWhole[j] runs of row j start at least
  // 8 entries before the row's end.
  std::vector<uint32_t> tunnelRuns;
  std::vector<uint32_t> tunnelRowRuns;
  std::vector<uint32_t> tunnelRowWhole;
  int tunnelTexWidth = 0;   // the texture's width in pixels
  int tunnelTexHeight = 0;  // the texture's height in pixels
  int tunnelWidth = 0;      // the table's width in pixels (0: no table yet)
  int tunnelHeight = 0;     // the table's height in pixels
};

// The running wipe's settings, as StartWipe was given them.
struct WipeRecord {
  int wipeClosing = 0;     // 1: the rectangle closes to hide the picture, 0: it opens
  int wipeKind = 0;        // 1..9
  float wipeSpeed = 0.0f;  // pixels per second
  int wipeBand = 0;        // pixels, kinds 8 and 9
};

// @endcond

}  // namespace vuDraw
