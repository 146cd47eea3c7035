// The thread that prepares fonts. It writes only its own result; the result changes hands when
// the thread is joined, so the caches themselves are only ever touched by the drawing thread.
#include "platform/font_prepare.h"

#include <utility>

#include "platform/threads.h"
#include "platform/trace.h"

namespace vuPlatform {
namespace {

void Prepare(PreparedFonts* out) {
  out->faces = fontfaces::ListFaces();
  out->listed = !out->faces.empty();
  if (FT_Init_FreeType(&out->library) != 0) out->library = nullptr;
  // Text asks for the standard faces in Japanese, regular or bold, before anything else.
  for (const std::string& name : fontfaces::StandardFaces()) {
    for (bool bold : {false, true}) {
      fontfaces::Choice c;
      c.face = name;
      c.bold = bold;
      c.japanese = true;
      c.found = fontfaces::Match(name, bold, false, true, &c.result);
      out->choices.push_back(c);
      if (!c.found || out->library == nullptr) continue;
      bool open = false;
      for (const PreparedFace& f : out->opened)
        open = open || (f.file == c.result.file && f.index == c.result.index);
      if (open) continue;
      FT_Face face = nullptr;
      if (FT_New_Face(out->library, c.result.file.c_str(), c.result.index, &face) != 0) continue;
      // The same test as a face opened later: only outlines with a size in font units are kept.
      if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        continue;
      }
      out->opened.push_back({c.result.file, c.result.index, face});
    }
  }
  TraceStartup("fonts prepared");
}

struct Preparation {
  ThreadId thread = 0;
  PreparedFonts result;
  bool pending = false;  // started and not yet taken over

  ~Preparation() {
    // A program that ends before its first text still ends cleanly: the thread is waited for
    // and what it opened is closed.
    if (!pending) return;
    JoinThread(thread);
    DiscardPreparedFonts(&result);
  }
};
Preparation preparation;

}  // namespace

void StartPreparingFonts() {
  if (preparation.pending) return;
  preparation.result = PreparedFonts{};
  // Without a thread the work is done here, and the first font call takes it over as usual.
  preparation.thread = StartThread("vu fonts", [] { Prepare(&preparation.result); });
  preparation.pending = true;
}

bool TakePreparedFonts(PreparedFonts* out) {
  if (!preparation.pending) return false;
  JoinThread(preparation.thread);
  preparation.thread = 0;
  preparation.pending = false;
  *out = std::move(preparation.result);
  preparation.result = PreparedFonts{};
  return true;
}

void DiscardPreparedFonts(PreparedFonts* fonts) {
  for (PreparedFace& f : fonts->opened) FT_Done_Face(f.face);
  fonts->opened.clear();
  if (fonts->library != nullptr) FT_Done_FreeType(fonts->library);
  fonts->library = nullptr;
}

}  // namespace vuPlatform
