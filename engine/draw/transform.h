// Transformed blits: raster waves, tiled and scrolling backgrounds, vertical pixelation,
// skipped, jittered and rolling rows, each made of one-pixel-high clipped copies, and the
// mirrored and flipped copy that walks the pixels itself.
#pragma once

namespace vuDraw {

// Each animated effect keeps one phase or scroll of its own, whoever calls it, advanced by
// speed x frameSeconds on every call.
struct TransformState {
  float wavePhase = 0.0f;  // degrees
  int waveRowSign = 1;     // interlaced waves: flips after every row, also from call to call
  float tiledScrollX = 0.0f;
  float tiledScrollY = 0.0f;
  float waveScrollPhase = 0.0f;  // degrees
  float waveScrollRows = 0.0f;
  float tiledWavePhase = 0.0f;  // degrees
  float tiledWaveRows = 0.0f;
  float rollPhase = 0.0f;  // rows
};

void DrawWave(int x, int y, int amplitude, int rowsPerDegree, float speed, int obj, int srcLeft,
              int srcTop, int srcRight, int srcBottom, int interlaced);
void DrawTiledScroll(float speedX, float speedY, int obj, int srcLeft, int srcTop, int srcRight,
                     int srcBottom);
void DrawWaveScroll(int x, int y, int amplitude, int rowsPerDegree, float waveSpeed,
                    float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                    int srcBottom);
void DrawTiledWaveScroll(int yTop, int yBottom, int amplitude, int rowsPerDegree, float waveSpeed,
                         float scrollSpeed, int obj, int srcLeft, int srcTop, int srcRight,
                         int srcBottom);
void DrawRowBlocks(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                   int srcBottom);
void DrawSkipRows(int x, int y, int step, int obj, int srcLeft, int srcTop, int srcRight,
                  int srcBottom);
void DrawJitter(int x, int y, int amount, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom);
void DrawRoll(int x, int y, int forward, float speed, int obj, int srcLeft, int srcTop,
              int srcRight, int srcBottom);
// Modes 0 plain, 1 mirrored left to right, 2 upside down, 3 turned by 180 degrees; 0 pixels
// are transparent. 1 when done or wholly clipped, 0 when a surface could not be locked.
int DrawFlipped(int x, int y, int mode, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom);

}  // namespace vuDraw
