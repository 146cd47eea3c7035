// The stage map emap.txt and the formation it gives: rows after the first "STAGE01" line,
// 13 cells each, read in 19-character pieces as a text-mode line reader would.
#include <cstdio>
#include <cstring>

#include "engine/vu.h"
#include "game/enemy.h"
#include "game/record.h"
#include "game/stage.h"

namespace {

// One read of a text-mode line reader: at most 19 characters, the line feed included, with
// CR LF taken as LF. A longer line comes in pieces. The line end is not kept. False at the end.
bool ReadPiece(FILE* f, char (&line)[20]) {
  int n = 0;
  int c = EOF;
  while (n < 19 && (c = std::getc(f)) != EOF) {
    if (c == '\r') {
      int d = std::getc(f);
      if (d == '\n') c = '\n';
      else if (d != EOF) std::ungetc(d, f);
    }
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[n] = '\0';
  if (n == 0) return false;
  if (line[n - 1] == '\n') line[n - 1] = '\0';
  return true;
}

}  // namespace

void Stage::LoadFormation() {
  formationLeft = 100.0f;
  FILE* f = std::fopen("emap.txt", "rb");
  if (f == nullptr) vuSystem::ExitProgram(-1);  // what the engine writes is still finished
  char line[20] = {};
  bool marker = false;
  while (!marker && ReadPiece(f, line)) marker = std::strcmp(line, "STAGE01") == 0;
  int next = 0;
  for (int i = 0; i < 5; ++i) {
    // A map without the marker or with fewer rows gives empty rows for what it lacks.
    if (!marker || !ReadPiece(f, line)) line[0] = '\0';
    size_t length = std::strlen(line);
    for (int j = 0; j < 13; ++j) {
      char c = static_cast<size_t>(j) < length ? line[j] : '.';
      if (c < '0' || c > '3') continue;
      Slot* slot = &enemies[next];
      if (*slot) Destroy(*slot);
      *slot = new Enemy(slot, formationLeft + 40 * j, formationTop + 32 * i, c - '0', next);
      ++next;
    }
  }
  std::fclose(f);
  // A smaller formation after a larger one: the entries it does not fill are emptied, so no
  // enemy of the last game stays in play.
  for (int k = next; k < kEnemyCount; ++k)
    if (enemies[k]) Destroy(enemies[k]);
}
