// The headless runner's trace: one JSON object per frame with what a replay needs to compare.
#include <cstdio>

#include "engine/vu.h"
#include "game/scene_machine.h"
#include "game/actors.h"
#include "game/record.h"
#include "game/startup.h"

namespace {
// Writes one frame's state as a single JSON line, built from several prints, with Count supplying
// the pool totals and skipping empty slots; for enemies it also skips objects with another type
// tag.
int Count(Slot* pool, int count, bool enemiesOnly) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (pool[i] && (!enemiesOnly || pool[i]->typeTag == kEnemyTag)) ++n;
  return n;
}
}  // namespace

void TraceFrame(FILE* out, int frame) {
  const GameObject* player = playerSlots[0];
  int d = gameRecord.difficulty();
  // A difficulty outside 0..2 reports a high score of 0 instead of indexing with it.
  int high = d >= 0 && d < 3 ? gameRecord.highScore(d) : 0;
  std::fprintf(out,
               "{\"frame\":%d,\"scene\":%d,\"score\":%d,\"highScore\":%d,\"stage\":%d,\"wave\":%d,"
               "\"difficulty\":%d,\"lives\":%d,\"playerX\":",
               frame, sceneState.currentScene, gameRecord.score(), high, gameRecord.stage(),
               gameRecord.wave(), d, gameRecord.lives());
  // An empty player slot is written as null, which keeps the line valid JSON.
  if (player) std::fprintf(out, "%.3f", player->x);
  else std::fputs("null", out);
  std::fprintf(out, ",\"enemies\":%d,\"effects\":%d}\n", Count(enemies, kEnemyCount, true),
               Count(effects, kEffectCount, false));
}
