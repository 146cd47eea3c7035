// The settings-file reader on any bytes: set.dat in a scratch working directory. Whatever the
// file holds, loading gives three high scores, a save stores them in the CR-LF form, and
// loading that file gives the same three back. The CR-LF decoder never writes past its limit.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "game/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::InScratchDir scratch;

  // The decoder alone, with a limit taken from the input, into a buffer one byte too big.
  const int max = size > 0 ? data[0] % 48 : 0;
  uint8_t out[49];
  std::memset(out, 0xA5, sizeof out);
  const int n = DecodeCrLf(data, static_cast<int>(size), out, max);
  Require(n >= 0 && n <= max && out[max] == 0xA5, "the decoder stays inside its limit");

  fuzzsupport::WriteBytes("set.dat", data, size);
  gameRecord.Reset();
  gameRecord.LoadHighScores();
  const int loaded[3] = {gameRecord.highScore(0), gameRecord.highScore(1), gameRecord.highScore(2)};
  gameRecord.SaveSettings();
  FILE* f = std::fopen("set.dat", "rb");
  Require(f != nullptr, "the save leaves a file");
  uint8_t stored[100];
  const size_t storedSize = std::fread(stored, 1, sizeof stored, f);
  std::fclose(f);
  uint8_t decoded[40];
  Require(DecodeCrLf(stored, static_cast<int>(storedSize), decoded, 40) == 40 &&
              storedSize <= 80,
          "a saved file holds exactly 40 data bytes");
  gameRecord.Reset();
  gameRecord.LoadHighScores();
  for (int d = 0; d < 3; ++d)
    Require(gameRecord.highScore(d) == loaded[d], "a saved high score loads again");
  return 0;
}
