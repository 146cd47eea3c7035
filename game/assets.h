// The game's pictures and sounds: handles filled once by GameStartup and kept until exit.
#pragma once

struct GameAssets {
  int charaImage = 0;
  int backImage = 0;
  int missileImage = 0;
  int materialImage = 0;
  int charaMaterialImage = 0;
  int titleImage = 0;
  int manualImage = 0;
  int cursorSound = -1;
  int startSound = -1;
  int selectSound = -1;
  int shotSound = -1;
  int enemyExplosionSound = -1;
  int playerExplosionSound = -1;
};

extern GameAssets gameAssets;

// Loads the seven pictures and six sounds in the documented order.
void LoadGameAssets();
