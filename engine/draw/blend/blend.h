// The blend blitters: a rectangle of a draw object drawn onto the back buffer, each source
// pixel mixed with the pixel below it by one rule per member. All share one frame: clipped like
// Draw, both surfaces locked once, source pixels of value 0 left out, rows walked top down.
#pragma once

namespace vuDraw {

// @addtogroup blend
// @{

// Every member draws the source rectangle (srcLeft, srcTop)-(srcRight, srcBottom) of draw object
// obj with its top-left corner at (x, y) of the back buffer. Every member returns 1 when done
// (also when clipping left nothing) and 0 when a surface could not be locked or the rectangle
// reaches outside either surface. Levels are 0..31 and factors 0..1; values outside are clamped
// to those ranges. In the rules below s is the source pixel, d the pixel below it.

// Half of each: d = s / 2 + d / 2, field by field.
int DrawHalf(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// Alpha blend with the source's weight a (0..1): a x s + (1 - a) x d, field by field.
int DrawAlpha(int x, int y, float a, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// DrawAlpha with one weight per field (red, green, blue), each 0..1.
int DrawAlphaRGB(int x, int y, float aR, float aG, float aB, int obj, int srcLeft, int srcTop,
                 int srcRight, int srcBottom);
// Cross-fade at level 0..31 (31: all source, 0: all background), on five-bit fields.
int DrawCrossFade(int x, int y, int level, int obj, int srcLeft, int srcTop, int srcRight,
                  int srcBottom);
// DrawCrossFade with one level per field, each 0..31.
int DrawCrossFadeRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int srcLeft,
                     int srcTop, int srcRight, int srcBottom);
// DrawAlphaRGB with the source's weights rising by 1/32 every step rows (vertical non-zero) or
// every step columns (vertical 0) once start rows or columns are passed; step below 1 acts as 1.
int DrawAlphaGradient(int x, int y, float aR, float aG, float aB, int vertical, int start, int step,
                      int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// DrawCrossFadeRGB with the levels rising by 1 every step rows or columns, as DrawAlphaGradient.
int DrawCrossFadeGradient(int x, int y, int levelR, int levelG, int levelB, int vertical, int start,
                          int step, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// Additive light: s + d, each field saturating at its maximum.
int DrawAdd(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// DrawAdd with the source dimmed first by factor f (0..1).
int DrawAddLevel(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                 int srcBottom);
// Shadow: the source's red field subtracted from every field of d, stopping at 0.
int DrawSubtract(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// The source drawn with its edge pixels averaged with the background, softening the outline.
int DrawSoftEdge(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// The source with only the fields whose keep flag is non-zero; the others become 0.
int DrawChannels(int x, int y, int keepR, int keepG, int keepB, int obj, int srcLeft, int srcTop,
                 int srcRight, int srcBottom);
// The source's fields times f (0..1); the background is not read.
int DrawBrightness(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                   int srcBottom);
// DrawBrightness with one factor per field, each 0..1.
int DrawBrightnessRGB(int x, int y, float fR, float fG, float fB, int obj, int srcLeft, int srcTop,
                      int srcRight, int srcBottom);
// The source darkened to level 0..31 (31: unchanged) on five-bit fields; the background is not
// read.
int DrawDarken(int x, int y, int level, int obj, int srcLeft, int srcTop, int srcRight,
               int srcBottom);
// DrawDarken with one level per field, each 0..31.
int DrawDarkenRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int srcLeft,
                  int srcTop, int srcRight, int srcBottom);
// n x n box average of the source; n is clamped to 1 .. the smaller side of the clipped rectangle.
int DrawBlur(int x, int y, int n, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// The source in grey: each pixel's three five-bit fields averaged.
int DrawGrey(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
// Background pixels moved down by the source's red field less 31 - 31 x f, like a heat haze.
// Unlike the other factors, f is not clamped: past 1 the haze grows, below 0 it fades out, a
// shift that would leave the rectangle is none, and f not a number counts as 0.
int DrawDisplace(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                 int srcBottom);
// Light rays from every source pixel, dimmed by a shift per field along each ray and roughened by
// the noise table. Shifts are clamped to 0..5 (5 and more leave no light); directions is a mask of
// eight rays (0x40 up, 0x02 down, 0x08 left, 0x10 right, 0x20/0x80/0x01/0x04 the diagonals);
// drawSelf non-zero draws the source itself over its rays.
int DrawGlow(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawSelf,
             int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);

// @}

}  // namespace vuDraw
