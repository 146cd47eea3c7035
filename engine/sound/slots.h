// What the loaders of sound files and sound packs share: the lowest free slot, the buffers of a
// slot's copies with their settings, and freeing a slot that could not be filled.
#pragma once
#include <cstdint>
#include <string>

#include "sound/pack_format.h"
#include "sound/sound_state.h"

namespace vuSound {

int FreeSlot();  // the lowest slot not loaded, or -1
// On a new load (not while restoring): checks the name's length and takes the lowest free slot
// as state.currentSlot. False after the error box under `source`: `tooLong` for a name of more
// than 30 bytes, "オブジェクト数が多過ぎます" for a full table.
bool ClaimSlot(const char* source, const char* name, const char* tooLong);
void ReleaseCopies(SoundObject& s);  // stops and frees every buffer of the slot
void SetFree(SoundObject& s);        // the start values of a free slot

// A buffer of `bytes` bytes in `format` whose first `filled` bytes are `samples`; 0 when it
// cannot be made (no device, or a format or size the mixer refuses).
int MakeBuffer(const PcmFormat& format, uint32_t bytes, const uint8_t* samples, uint32_t filled);
// Copy j's settings for its new buffer: on a new load the buffer's own frequency, full volume
// and centre pan (stored); while restoring the stored volume, frequency and pan, in that order.
void SettleCopy(SoundObject& s, int j);

// Fills state.currentSlot with |mix| copies of the samples, as a loaded slot named `name`
// (kept only on a new load). Returns the slot, or -1 after the report "サウンドバッファが生成
// できません" under `source`, the copies made so far freed and a new slot left free.
int FillSlot(const char* source, const char* name, int mix, const PcmFormat& format,
             const uint8_t* samples, uint32_t size, int fromPack);

}  // namespace vuSound

namespace vuSound {

// Lets the rebuild and Play reach the pack loaders; called by those loaders, since only the
// slots they fill need it.
void InstallPackHooks();

// The entry `name` (any case) of the pack `src` (the file at `path`), whole inside the file;
// false after the error box under `source` (the pack not opened, no such entry, or one cut
// short), whose English line names the pack and the entry.
bool FindPackEntry(const char* source, Source& src, bool opened, const char* path, const char* name,
                   pack::Entry* entry);
// The English cause of a pack at `path` that would not open, asked for the entry `name`.
std::string PackOpenCause(const char* path, const char* name);

}  // namespace vuSound
