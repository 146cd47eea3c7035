// Rectangle copies, scaled copies and fills on surfaces. Rectangles are checked once, then
// the rows are walked with the kernels of blit_rows.cpp; scratch space is kept between calls
// so a frame allocates nothing once it has run once.
#include "draw/device.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "draw/blit_rows.h"

namespace vuDraw {
namespace {

bool Inside(const Surface& s, const Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s.width &&
         r.bottom <= s.height;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool heldFills = true;

// A whole-surface fill still waits and this copy covers every pixel of dst: the fill is not
// needed. A keyed copy then copies every pixel, since those it would leave out are the key,
// the value the fill would have left there.
bool CoversWaitingFill(Surface* dst, const Surface* src, const Rect& to, bool* keyed) {
  uint16_t value = 0;
  if (dst == src || !dst->pixels.WaitingFill(&value)) return false;
  if (to.left != 0 || to.top != 0 || to.right != dst->width || to.bottom != dst->height)
    return false;
  if (*keyed && value != src->colorKey) return false;
  dst->pixels.DropWaitingFill();
  *keyed = false;
  return true;
}

std::vector<uint16_t>& Scratch() {
  static std::vector<uint16_t> pixels;
  return pixels;
}

std::vector<int>& Columns() {
  static std::vector<int> columns;
  return columns;
}

int CheckSurfaces(const Surface* dst, const Surface* src) {
  if (dst == nullptr || src == nullptr || dst->pixels.empty() || src->pixels.empty())
    return kDdErrInvalidObject;
  if (dst->lost || src->lost) return kDdErrSurfaceLost;
  return kDdOk;
}

// True when the last opaque copy of separate rows walked them from the bottom up. A frame's
// window onto a wider picture reads and writes more than the processor's own cache holds, so
// the rows a copy touched first are gone from it by the end; each copy walks the other way
// from the last and starts on the rows the last one touched at its end, still in the cache.
bool lastRowsUpwards = false;

void CopyRows(Surface* dst, int x, int y, const uint16_t* src, int srcPitch, int w, int h,
              bool keyed, uint16_t key) {
  if (keyed) {
    CopyRectKeyed(dst->Row(y) + x, dst->pitch, src, srcPitch, w, h, key);
    return;
  }
  if (w == dst->pitch && w == srcPitch) {  // whole rows back to back: one block
    CopyRowOpaque(dst->Row(y) + x, src, w * h);
    return;
  }
  uint16_t* to = dst->Row(y) + x;
  const ptrdiff_t toPitch = dst->pitch;
  lastRowsUpwards = !lastRowsUpwards;
  if (lastRowsUpwards) {
    for (int row = h - 1; row >= 0; --row)
      CopyRowOpaque(to + row * toPitch, src + static_cast<ptrdiff_t>(row) * srcPitch, w);
    return;
  }
  for (int row = 0; row < h; ++row)
    CopyRowOpaque(to + row * toPitch, src + static_cast<ptrdiff_t>(row) * srcPitch, w);
}

}  // namespace

int BltFast(Surface* dst, int x, int y, Surface* src, const Rect& r, bool keyed) {
  int status = CheckSurfaces(dst, src);
  if (status != kDdOk) return status;
  // The source rectangle first: inside a surface its sizes are small, and a destination that
  // would end past the int range is no place on a surface either.
  if (!Inside(*src, r)) return kDdErrInvalidRect;
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (int64_t{x} + w > dst->width || int64_t{y} + h > dst->height) return kDdErrInvalidRect;
  const Rect to{x, y, x + w, y + h};
  if (!Inside(*dst, to)) return kDdErrInvalidRect;
  keyed = keyed && src->hasColorKey;
  CoversWaitingFill(dst, src, to, &keyed);
  const uint16_t* from = src->Row(r.top) + r.left;
  int pitch = src->pitch;
  // A copy within one surface reads the source as it was before the copy began.
  if (dst == src && Overlap(r, to)) {
    std::vector<uint16_t>& scratch = Scratch();
    if (scratch.size() < static_cast<size_t>(w) * h) scratch.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
      CopyRowOpaque(scratch.data() + row * w, from + row * pitch, w);
    from = scratch.data();
    pitch = w;
  }
  CopyRows(dst, x, y, from, pitch, w, h, keyed, src->colorKey);
  return kDdOk;
}

void ScaleIndices(int* out, int count, int start, int span) {
  for (int i = 0; i < count; ++i)
    out[i] = start + static_cast<int>(static_cast<int64_t>(i) * span / count);
}

int BltStretch(Surface* dst, const Rect& d, Surface* src, const Rect& s, bool keyed) {
  int status = CheckSurfaces(dst, src);
  if (status != kDdOk) return status;
  if (!Inside(*src, s) || !Inside(*dst, d)) return kDdErrInvalidRect;
  keyed = keyed && src->hasColorKey;
  const int dw = d.right - d.left;
  const int dh = d.bottom - d.top;
  const int sh = s.bottom - s.top;
  std::vector<int>& columns = Columns();
  if (columns.size() < static_cast<size_t>(dw)) columns.resize(dw);
  ScaleIndices(columns.data(), dw, s.left, s.right - s.left);
  // Scaling within one surface reads from a copy of the source rectangle.
  const Surface* from = src;
  Surface copy;
  if (dst == src && Overlap(d, s)) {
    copy = *src;
    from = &copy;
  }
  for (int row = 0; row < dh; ++row) {
    const int sy = s.top + static_cast<int>(static_cast<int64_t>(row) * sh / dh);
    GatherRow(dst->Row(d.top + row) + d.left, from->Row(sy), columns.data(), dw, keyed,
              src->colorKey);
  }
  return kDdOk;
}

int BltColorFill(Surface* dst, const Rect& r, uint16_t value) {
  if (dst == nullptr || dst->pixels.empty()) return kDdErrInvalidObject;
  if (dst->lost) return kDdErrSurfaceLost;
  if (!Inside(*dst, r)) return kDdErrInvalidRect;
  // The whole surface, with no pointer into it handed out: the fill can wait (see above).
  if (heldFills && dst->lockCount == 0 && r.left == 0 && r.top == 0 && r.right == dst->width &&
      r.bottom == dst->height && dst->pitch == dst->width) {
    dst->pixels.FillLater(value);
    return kDdOk;
  }
  // Whole rows in a value whose two bytes are equal (black, white) are one block for memset,
  // which the C library writes at the memory's full speed.
  if (r.left == 0 && r.right == dst->pitch && (value >> 8) == (value & 0xFF)) {
    std::memset(dst->Row(r.top), value & 0xFF,
                static_cast<size_t>(r.bottom - r.top) * dst->pitch * sizeof(uint16_t));
    return kDdOk;
  }
  for (int y = r.top; y < r.bottom; ++y) FillRow(dst->Row(y) + r.left, r.right - r.left, value);
  return kDdOk;
}

void SetHeldFills(bool on) { heldFills = on; }

}  // namespace vuDraw
