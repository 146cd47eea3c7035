// Where the art sits on the game's picture sheets: each sheet's size and every source rectangle
// the game draws from, with the screen position it is drawn at. The generators place the art by
// these tables, and the tests check the finished sheets against the same tables.
#pragma once

namespace layout {

struct Size {
  int width;
  int height;
};

// Left and top inclusive, right and bottom exclusive, as the game's source rectangles are.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

struct Point {
  int x;
  int y;
};

// A rectangle the game draws, the place it lands on the 640 x 480 screen, and what it shows.
struct Region {
  const char* what;
  Box box;
  Point at;
};

// ---- sheet sizes
// ---------------------------------------------------------------------------------

inline constexpr Size kChara{144, 144};
inline constexpr Size kBack{840, 1120};
inline constexpr Size kMissile{320, 240};
inline constexpr Size kMaterial{586, 121};
inline constexpr Size kCharaMaterial{16, 14};
inline constexpr Size kTitle{428, 181};
inline constexpr Size kManual{307, 319};

// ---- IMG_CHARA: the cannon, four enemy kinds, the explosion ------------------------------------

inline constexpr int kPlayerFrames = 3;  // standing, moving left, moving right
inline constexpr int kEnemyKinds = 4;    // blue jellyfish, octopus, cat alien, green jellyfish
inline constexpr int kEnemyFrames = 4;
inline constexpr int kExplosionFrames = 6;

constexpr Box PlayerFrame(int frame) { return {26 * frame, 0, 26 * frame + 26, 24}; }
constexpr Box EnemyFrame(int kind, int frame) {
  return {32 * frame, 24 * (kind + 1), 32 * frame + 32, 24 * (kind + 2)};
}
constexpr Box ExplosionFrame(int frame) { return {24 * frame, 120, 24 * frame + 24, 144}; }

// ---- IMG_BACK: the night sky on top, the brick corridor below -----------------------------------

inline constexpr Box kSky{0, 0, 840, 560};
inline constexpr Box kCorridor{0, 560, 840, 1120};
// The window the background draws: 640 x 480 from (100 + scroll, 40 + wobble), the wobble
// within +-20 and the sideways scroll within about +-70 as the cannon crosses the screen.
inline constexpr Box kSkyWindowRest{100, 40, 740, 520};
inline constexpr Box kSkyWindowReach{20, 20, 820, 540};

// ---- IMG_MISSILE: the shots' stripes ------------------------------------------------------------

inline constexpr Box kPlayerShot{0, 0, 2, 6};
inline constexpr Box kEnemyShot{0, 0, 2, 8};
inline constexpr Box kAimedShot{0, 0, 4, 4};
inline constexpr unsigned char kStripeGrey = 218;  // even rows from the top; odd rows are white

// ---- IMG_MATERIAL: labels, menu words, credits --------------------------------------------------

enum MaterialLabel {
  kHighScore,
  kStage,
  kScore,
  kReady,
  kGo,
  kGameOver,
  kMenuStart,
  kMenuDifficulty,
  kMenuEasy,
  kMenuNormal,
  kMenuHard,
  kMenuHowTo,
  kMenuQuit,
  kCredits,
  kStageClear,
  kMaterialLabels
};

inline constexpr Region kMaterialRegions[kMaterialLabels] = {
    {"HIGH SCORE", {0, 0, 88, 14}, {260, 5}},
    {"STAGE", {0, 14, 51, 28}, {460, 5}},
    {"SCORE", {51, 14, 101, 28}, {60, 5}},
    {"READY?", {101, 0, 225, 21}, {260, 230}},
    {"GO!", {225, 0, 279, 21}, {294, 230}},
    {"GAME OVER", {279, 0, 466, 21}, {230, 230}},
    {"menu: game start", {0, 28, 114, 44}, {280, 290}},
    {"menu: difficulty", {116, 28, 167, 43}, {280, 320}},
    {"menu: easy", {170, 28, 204, 44}, {340, 320}},
    {"menu: normal", {210, 28, 244, 44}, {340, 320}},
    {"menu: hard", {247, 28, 297, 44}, {340, 320}},
    {"menu: how to play", {297, 28, 412, 43}, {280, 350}},
    {"menu: quit", {0, 44, 114, 60}, {280, 380}},
    {"credits", {0, 60, 466, 71}, {92, 466}},
    {"STAGE CLEAR !", {0, 72, 239, 94}, {208, 230}},
};

// ---- IMG_CHARAMATERIAL, IMG_TITLE, IMG_MANUAL
// -----------------------------------------------------

inline constexpr Region kShipIcon{"reserve ship", {0, 0, 16, 14}, {570, 5}};
inline constexpr Region kLogo{"logo", {0, 0, 428, 181}, {108, 60}};
inline constexpr Region kManualPage1{"how to play 1", {0, 0, 307, 129}, {172, 265}};
inline constexpr Region kManualPage2{"how to play 2", {0, 130, 307, 299}, {170, 267}};

// The menu cursor is the standing cannon, drawn 4 pixels above its item's word.
inline constexpr Point kCursorAt{240, 286};
inline constexpr int kMenuPitch = 30;

// The HUD's numbers (engine text, face 1, 16 pixels, bold) start at these points.
inline constexpr Point kHudScoreText{116, 5};
inline constexpr Point kHudHighText{356, 5};
inline constexpr Point kHudStageText{516, 5};

}  // namespace layout
