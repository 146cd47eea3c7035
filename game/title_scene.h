// The title scene and the ready scene. The game's key routine, defined with the title, is
// declared with the start-up that plugs it in (startup.h).
#pragma once

struct TitleState {
  float cursorX = 240.0f;
  float cursorY = 286.0f;  // 286, 316, 346 or 376; kept when the title is entered again
  int titlePanel = 0;      // 0 menu, 1 and 2 the how-to-play pages
  int up = 0;
  int down = 0;
  int fire = 0;
};
extern TitleState titleState;

void TitleSceneFrame();
void ReadySceneFrame();

extern float readyTimer;
// Drop the Stages the title and ready scenes keep for the life of the program.
void ForgetTitleStage();
void ForgetReadyStage();
