// The mirrored and flipped copy: it walks the pixels itself, 0 transparent. Clipping removes
// destination pixels only, so each visible pixel shows the same source pixel it would show
// unclipped; destination pixels whose source lies outside the draw object are left alone.
#include <cstdint>

#include "draw/blit_rows.h"
#include "draw/geometry/geometry_frame.h"
#include "draw/geometry/transform.h"

namespace vuDraw {
namespace {

using geometry::Span;

// The destination offsets d in [0, size) whose source index (start + d, or last - d when
// mirrored) lies in [0, limit).
Span SourceInside(int64_t start, int64_t last, bool mirrored, int64_t limit) {
  if (!mirrored) return {-start, limit - start};
  return {last - limit + 1, last + 1};
}

}  // namespace

int DrawFlipped(int x, int y, int mode, int obj, int srcLeft, int srcTop, int srcRight,
                int srcBottom) {
  const int64_t W = int64_t{srcRight} - srcLeft, H = int64_t{srcBottom} - srcTop;
  // Offsets i, j into the block that remain after clipping.
  Span cols = Span{0, W}.Meet({geometry::ClipColumns().from - x, geometry::ClipColumns().to - x});
  Span rows = Span{0, H}.Meet({geometry::ClipRows().from - y, geometry::ClipRows().to - y});
  if (cols.Empty() || rows.Empty()) return 1;
  geometry::LockedPair lock(obj);
  if (!lock.ok()) return 0;
  if (mode < 0 || mode > 3) return 1;
  const bool mirrored = mode == 1 || mode == 3, flipped = mode == 2 || mode == 3;
  Surface& src = lock.src();
  Surface& dst = lock.dst();
  cols = cols.Meet({-int64_t{x}, dst.width - int64_t{x}})
             .Meet(SourceInside(srcLeft, int64_t{srcRight} - 1, mirrored, src.width));
  rows = rows.Meet({-int64_t{y}, dst.height - int64_t{y}})
             .Meet(SourceInside(srcTop, int64_t{srcBottom} - 1, flipped, src.height));
  if (cols.Empty() || rows.Empty()) return 1;
  const int count = static_cast<int>(cols.to - cols.from);
  for (int64_t j = rows.from; j < rows.to; ++j) {
    const int64_t sy = flipped ? srcBottom - 1 - j : srcTop + j;
    uint16_t* to = dst.Row(static_cast<int>(y + j)) + (x + cols.from);
    if (!mirrored) {
      CopyRowKeyed(to, src.Row(static_cast<int>(sy)) + (srcLeft + cols.from), count, 0);
      continue;
    }
    // Mirrored: walk the source row backwards from the pixel the first column shows.
    const uint16_t* from = src.Row(static_cast<int>(sy)) + (srcRight - 1 - cols.from);
    for (int i = 0; i < count; ++i) {
      const uint16_t p = from[-i];
      if (p != 0) to[i] = p;
    }
  }
  return 1;
}

}  // namespace vuDraw
