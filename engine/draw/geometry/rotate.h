// Rotation and distortion blitters: turned, zoomed and tiled copies, the perspective floor,
// the ripple, the edge smear and the table-driven tunnel. All draw 16-bit pixels into the
// locked back buffer, 0 transparent, and return 1 when done or nothing is visible, 0 when a
// surface could not be locked.
#pragma once
#include <cstdint>

namespace vuDraw {

// @addtogroup geometry
// @{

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
// DrawRotatedZoom with the source repeated in every direction, filling the whole frame; the
// pattern is placed as DrawRotatedTiled's, offsets (W - SW) >> 1 and (H - SH) >> 1.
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
// The source at (x, y) with one column or row repeated: mode 0 repeats column `index` to the
// right up to the screen's edge, 1 to the left, 2 row `index` downwards, 3 upwards. 1 when done,
// 0 when a surface could not be locked.
int DrawSmear(int x, int y, int mode, int index, int obj, int srcLeft, int srcTop, int srcRight,
              int srcBottom);
// Makes the tunnel table: tableWidth x tableHeight entries (at most kTunnelEntries) of a
// texWidth x texHeight texture, around (centreX, centreY) (-1: the middle), period -1 for 8 and
// at least 2 (the turns of the texture round the tunnel). centreMotion moves the centre while
// the table is made: 0 still, 1 up from the bottom row by row, 2 from the right along each row,
// 3 from the right edge leftwards and 4 from the left edge rightwards, a column a row.
// distanceKind shapes the walls: 0 round, 1 square, 2 diamond, 3 a cross, 4 vertical and 5
// horizontal bands, 6 by the centre's column; depthKind the depth: 0 even, 1 by row, 2 by
// column, 3 square, 4 diamond, 5 a cross. Other kinds keep the previous entry's value. A texture
// side below 1 or above 32767, or a table side below 1 or larger than the table, leaves the
// previous table.
void BuildTunnel(int texWidth, int texHeight, int tableWidth, int tableHeight, int centreX,
                 int centreY, int period, int centreMotion, int distanceKind, int depthKind);
// The tunnel through the table at (x, y), the texture at the top-left of draw object obj moved by
// offsetU and offsetV (any values; they wrap), clipped to the back buffer, 0 pixels too. 1 when
// done (nothing without a table or with a texture larger than the object), 0 when a surface
// could not be locked.
int DrawTunnel(int x, int y, int offsetU, int offsetV, int obj);

// @}

}  // namespace vuDraw
