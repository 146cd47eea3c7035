// Fonts prepared on a thread of their own while the window is made: fontconfig's start-up, the
// face list, the matches of the standard faces and their files opened by FreeType. The first
// font call of the engine takes the result over (waiting for the thread if it has not finished),
// so from then on everything is owned by the thread that draws. Used by font*.cpp only.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "platform/font_faces.h"

namespace vuPlatform {

struct PreparedFace {
  std::string file;
  int index = 0;
  FT_Face face = nullptr;
};

struct PreparedFonts {
  bool listed = false;  // faces holds the list (an empty one is asked for again)
  std::vector<FaceEntry> faces;
  std::vector<fontfaces::Choice> choices;
  FT_Library library = nullptr;
  std::vector<PreparedFace> opened;  // faces of library
};

// Starts the thread unless one has been started and not yet taken over.
void StartPreparingFonts();
// Waits for the thread and hands its result over; false when nothing was being prepared.
bool TakePreparedFonts(PreparedFonts* out);
// Frees a prepared result nobody took over.
void DiscardPreparedFonts(PreparedFonts* fonts);

// Takes a prepared result over into the font and face caches (font.cpp); cheap when there is
// none. Every font call that reads those caches calls it first.
void TakeOverPreparedFonts();

}  // namespace vuPlatform
