// Transformed blits: raster waves, tiled and scrolling backgrounds, vertical pixelation,
// skipped, jittered and rolling rows, each made of one-pixel-high clipped copies, and the
// mirrored and flipped copy that walks the pixels itself. A bad handle or a free entry draws
// nothing (as Draw), and the effect's own phase still moves on.
#pragma once

namespace vuDraw {

// @addtogroup geometry
// @{

// The source at (x, y), each row moved sideways by cos(row / rowsPerDegree + phase degrees) x
// amplitude (rowsPerDegree 0: one degree a row); interlaced non-zero flips every other row
// (the sign carries over; a block without rows, srcBottom <= srcTop, leaves it alone).
void DrawWave(int x, int y, int amplitude, int rowsPerDegree, float speed, int obj, int srcLeft,
              int srcTop, int srcRight, int srcBottom, int interlaced);
// Fills the screen with the source as tiles, scrolled by speedX and speedY pixels a second;
// an empty source draws nothing.
void DrawTiledScroll(float speedX, float speedY, int obj, int srcLeft, int srcTop, int srcRight,
                     int srcBottom);
// DrawWave whose rows also scroll up through the source, scrollSpeed rows a second, wrapping;
// y is where the source's row 0 lies.
void DrawWaveScroll(int x, int y, int amplitude, int rowsPerDegree, float waveSpeed,
                    float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                    int srcBottom);
// Screen rows yTop..yBottom filled with the source tiled, waving and scrolling as
// DrawWaveScroll; an empty source draws nothing.
void DrawTiledWaveScroll(int yTop, int yBottom, int amplitude, int rowsPerDegree, float waveSpeed,
                         float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                         int srcBottom);
// Vertical pixelation: the source with each group of step rows showing its first row; step
// below 1 draws nothing.
void DrawRowBlocks(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                   int srcBottom);
// Only every step-th row of the source (0 nothing; below 0 random gaps of 1 to -step rows,
// each gap taking one Rand whether its row shows or not).
void DrawSkipRows(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                  int srcBottom);
// The source with each row moved sideways by a random -amount .. amount - 1 pixels (amount 0
// or below: a plain Draw); every row takes one Rand, shown or not.
void DrawJitter(int x, int y, int amount, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom);
// The source rolled round a drum, opaque, turning speed rows a second (forward 0: backwards);
// a source under 2 rows high draws nothing.
void DrawRoll(int x, int y, int forward, float speed, int obj, int srcLeft, int srcTop,
              int srcRight, int srcBottom);
// The source at (x, y) mirrored or turned: mode 0 plain, 1 mirrored left to right, 2 upside
// down, 3 turned by 180 degrees; 0 pixels are transparent. 1 when done or wholly clipped, 0 when
// a surface could not be locked.
int DrawFlipped(int x, int y, int mode, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom);

// @}

}  // namespace vuDraw
