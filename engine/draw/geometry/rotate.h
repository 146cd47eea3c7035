// Rotation and distortion blitters: turned, zoomed and tiled copies, the perspective floor,
// the ripple, the edge smear and the table-driven tunnel. All draw 16-bit pixels into the
// locked back buffer, 0 transparent, and return 1 when done or nothing is visible, 0 when a
// surface could not be locked.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace vuDraw {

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

// The source rectangle of draw object obj turned by angle degrees (any value; it wraps) about
// the centre of the frame (left, top)-(right, bottom), 0 pixels left out, clipped to clipRect
// and the back buffer. Returns 1 when done (also for an empty source or nothing visible), 0 when
// a surface could not be locked (a free entry or bad handle too).
int DrawRotated(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                int srcTop, int srcRight, int srcBottom);
// DrawRotated with the source repeated in every direction, filling the whole frame.
int DrawRotatedTiled(int left, int top, int right, int bottom, int angle, int obj, int srcLeft,
                     int srcTop, int srcRight, int srcBottom);
// DrawRotated with the source scaled by zoom first; a zoom of 0 or one whose size is not a
// number draws nothing.
int DrawRotatedZoom(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                    int srcLeft, int srcTop, int srcRight, int srcBottom);
// DrawRotatedZoom with the source repeated in every direction, filling the whole frame.
int DrawRotatedZoomTiled(int left, int top, int right, int bottom, int angle, float zoom, int obj,
                         int srcLeft, int srcTop, int srcRight, int srcBottom);
// A perspective floor: the source tiled, turned by angle and zoomed by zoomX and zoomY, which
// grow by their steps every frame row; fields times factorR/G/B (kept within 0..31). As
// DrawRotated; nothing is drawn on a display without the five-bit table.
int DrawFloor(int left, int top, int right, int bottom, int angle, float zoomX, float zoomXStep,
              float zoomY, float zoomYStep, float factorR, float factorG, float factorB, int obj,
              int srcLeft, int srcTop, int srcRight, int srcBottom);
// The source at (x, y) through a ripple: every step-th pixel moved down by a wave of amplitude
// and frequency around the centre, positions times scale, rows sheared by shear; 0 pixels are
// drawn too. 1 when done (nothing for step below 1), 0 when a surface could not be locked.
int DrawRipple(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
               int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// Modes 0 to the right, 1 to the left, 2 downwards, 3 upwards.
int DrawSmear(int x, int y, int mode, int index, int obj, int srcLeft, int srcTop, int srcRight,
              int srcBottom);
// Makes the tunnel table: tableWidth x tableHeight entries (at most kTunnelEntries) of a
// texWidth x texHeight texture, around (centreX, centreY) (-1: the middle), period -1 for 8 and
// at least 2, centreMotion 0..4, distanceKind 0..6, depthKind 0..5. Sizes it cannot hold leave
// the previous table.
void BuildTunnel(int texWidth, int texHeight, int tableWidth, int tableHeight, int centreX,
                 int centreY, int period, int centreMotion, int distanceKind, int depthKind);
// The tunnel through the table at (x, y), the texture at the top-left of draw object obj moved by
// offsetU and offsetV (any values; they wrap), clipped to the back buffer, 0 pixels too. 1 when
// done (nothing without a table or with a texture larger than the object), 0 when a surface
// could not be locked.
int DrawTunnel(int x, int y, int offsetU, int offsetV, int obj);

}  // namespace vuDraw
