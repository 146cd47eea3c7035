// Image packs: many pictures in one file, each stored as 15-bit pixels under its upper-case
// file name. The loaders read the pack whose path vuSystem::MakeExePath gave last; the
// converter builds one from the bitmap files of a folder beside the executable.
#pragma once

namespace vuDraw {

// @addtogroup imagepacks
// @{

// Loads the picture stored as `name` (any case, at most 30 bytes) from the pack into a new draw
// object of the memory kind, with the default colour key: its handle 4..1023, or 0 after an
// error box when no pack was named or it cannot be opened (a folder is no pack), the name is
// too long, no entry has the name or its pixels run past the end of the file, or the table is
// full. An empty name finds no entry ("BMPファイルを読み込めません"), even one stored under "".
int LoadPack(const char* name, int kind);
// Loads the picture stored as `name` into the existing entry of `handle` in place of its image
// (the surface-restore path uses it): the handle, or 0 after the same error boxes as LoadPack
// (the entry keeps its image when the picture is not found); a handle outside 0..1023 gives 0
// with no box.
int SwapPack(const char* name, int handle, int kind);
// Appends every bitmap file (*.bmp in any case, in the order of their names) of `folder` beside
// the executable ("" for the executable's own folder) to the pack `pack` beside it, which is
// first deleted when deleteFirst is not 0: 1, also for a folder without bitmaps; 0 after an
// error box when the desktop has 16 bits per pixel or fewer.
int Convert(const char* pack, const char* folder, int deleteFirst);
// Appends the bitmap `name` (a path below the executable's folder, loaded as LoadObject does)
// to the pack `pack` beside the executable, stored under its file name in upper case. A
// bitmap that cannot be loaded shows LoadObject's error box and appends nothing; a pack that
// cannot be written is left as it was.
void AppendToPack(const char* pack, const char* name);

// @}

}  // namespace vuDraw
