// The stage-map reader on any bytes: emap.txt in a scratch working directory, read by the
// Stage constructor's formation load and once more as after a cleared wave. Whatever the map
// holds, the formation is a prefix of the enemy pool, at most 5 rows of 13 cells, each enemy a
// known kind on the grid.
#include "fuzz/fuzz_support.h"
#include "game/enemy.h"
#include "game/record.h"
#include "game/stage.h"
#include "game/startup.h"

namespace {

int CheckFormation(const Stage& stage) {
  int count = 0;
  while (count < kEnemyCount && enemies[count] != nullptr) ++count;
  for (int k = count; k < kEnemyCount; ++k)
    fuzzsupport::Require(enemies[k] == nullptr, "the formation is a prefix of the pool");
  fuzzsupport::Require(count <= 65, "at most 5 rows of 13 enemies");
  for (int k = 0; k < count; ++k) {
    const Enemy* e = static_cast<const Enemy*>(enemies[k]);
    fuzzsupport::Require(e->typeTag == kEnemyTag && e->kind >= 0 && e->kind <= 3, "a known kind");
    const float column = (e->x - stage.formationLeft) / 40.0f;
    const float row = (e->y - stage.formationTop) / 32.0f;
    fuzzsupport::Require(column >= 0 && column <= 12 && row >= 0 && row <= 4, "on the grid");
    fuzzsupport::Require(e->fireCountdown >= 50, "the first shot comes after 50 hundredths");
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InScratchDir scratch;
  fuzzsupport::WriteBytes("emap.txt", data, size);
  // The stage only chooses the firing interval: stages 1 to 20 cover the whole table.
  gameRecord.setStage(size > 0 ? 1 + data[0] % 20 : 1);
  gameRecord.setWave(size > 1 ? 1 + data[1] % 2 : 1);
  Stage* stage = new Stage(playerSlots, playerShots, enemies, effects);
  const int first = CheckFormation(*stage);
  stage->formationTop = 48;
  stage->LoadFormation();
  fuzzsupport::Require(CheckFormation(*stage) == first, "the same map gives the same formation");
  delete stage;
  ClearAllPools();
  return 0;
}
