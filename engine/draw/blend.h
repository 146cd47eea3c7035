// The blend blitters: a rectangle of a draw object drawn onto the back buffer, each source
// pixel mixed with the pixel below it by one rule per member. All share one frame: clipped like
// Draw, both surfaces locked once, source pixels of value 0 left out, rows walked top down.
#pragma once

namespace vuDraw {

struct BlendState {
  int glowNoisePosition = 0;  // DrawGlow's read position in noiseTable, kept between calls
};

// Every member returns 1 when done (also when clipping left nothing) and 0 when a surface
// could not be locked or the rectangle reaches outside either surface. Levels are 0..31 and
// factors 0..1; values outside are clamped to those ranges.
int DrawHalf(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawAlpha(int x, int y, float a, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawAlphaRGB(int x, int y, float aR, float aG, float aB, int obj, int srcLeft, int srcTop,
                 int srcRight, int srcBottom);
int DrawCrossFade(int x, int y, int level, int obj, int srcLeft, int srcTop, int srcRight,
                  int srcBottom);
int DrawCrossFadeRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int srcLeft,
                     int srcTop, int srcRight, int srcBottom);
int DrawAlphaGradient(int x, int y, float aR, float aG, float aB, int vertical, int start, int step,
                      int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawCrossFadeGradient(int x, int y, int levelR, int levelG, int levelB, int vertical, int start,
                          int step, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawAdd(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawAddLevel(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                 int srcBottom);
int DrawSubtract(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawSoftEdge(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawChannels(int x, int y, int keepR, int keepG, int keepB, int obj, int srcLeft, int srcTop,
                 int srcRight, int srcBottom);
int DrawBrightness(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                   int srcBottom);
int DrawBrightnessRGB(int x, int y, float fR, float fG, float fB, int obj, int srcLeft, int srcTop,
                      int srcRight, int srcBottom);
int DrawDarken(int x, int y, int level, int obj, int srcLeft, int srcTop, int srcRight,
               int srcBottom);
int DrawDarkenRGB(int x, int y, int levelR, int levelG, int levelB, int obj, int srcLeft,
                  int srcTop, int srcRight, int srcBottom);
// n x n box average; n is clamped to 1 .. the smaller side of the clipped rectangle.
int DrawBlur(int x, int y, int n, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawGrey(int x, int y, int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);
int DrawDisplace(int x, int y, float f, int obj, int srcLeft, int srcTop, int srcRight,
                 int srcBottom);
// Shifts are clamped to 0..5 (5 and more leave no light); directions is a mask of eight rays.
int DrawGlow(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawSelf,
             int obj, int srcLeft, int srcTop, int srcRight, int srcBottom);

}  // namespace vuDraw
