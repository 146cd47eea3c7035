// WAVE reading: the RIFF chunk walk that finds "fmt " and "data" in either order, with every
// size checked against the bytes that are really there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/sound_state.h"

namespace vuSound {

// The walk over bytes in memory; 0 on success, 1 when they are not a readable WAVE image.
// On success `format` is the format block (18 + extra bytes) and `samples` the "data" chunk;
// on failure both are empty.
int ParseWave(const uint8_t* bytes, size_t size, std::vector<uint8_t>* format,
              std::vector<uint8_t>* samples);

// The PCM part (first 16 bytes, little-endian) of a format block; false when it is shorter.
bool ParseFormatBlock(const uint8_t* block, size_t size, PcmFormat* out);

}  // namespace vuSound
