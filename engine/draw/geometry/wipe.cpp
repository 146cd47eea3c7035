// Clip-rectangle wipes. An opening wipe starts from a collapsed clip rectangle and moves its
// edges out towards the saved one; a closing wipe moves them in until nothing is visible, and
// the rectangle stays closed until the next StartWipe restores it. Edges move by
// (int)(frameSeconds x speed) + 1 pixels a frame, reckoned in 64 bits and kept in the int range.
#include "draw/geometry/wipe.h"

#include <algorithm>
#include <cstdint>

#include "base/system.h"
#include "draw/draw.h"
#include "draw/geometry/geometry_math.h"

namespace vuDraw {
namespace {

using geometry::Saturate;
using vuPlatform::Rect;

int Mid(int from, int to) { return Saturate(from + (int64_t{to} - from) / 2); }

// Half the band of kinds 8 and 9, no more than half the saved rectangle's extent across it,
// so a closing band never reaches outside the saved rectangle.
int HalfBand(int from, int to) {
  const int64_t extent = std::max<int64_t>(0, int64_t{to} - from);
  return static_cast<int>(std::clamp<int64_t>(state.wipeBand / 2, 0, extent / 2));
}

void Move(int* edge, int64_t by) { *edge = Saturate(*edge + by); }

// Opening: one pair of edges moves out; both take their saved values once either reaches or
// passes its own. True when the pair is at its saved values.
bool OpenPair(int* low, int* high, int savedLow, int savedHigh, int64_t d) {
  if (*low == savedLow && *high == savedHigh) return true;
  Move(low, -d);
  Move(high, d);
  if (*low <= savedLow || *high >= savedHigh) {
    *low = savedLow;
    *high = savedHigh;
  }
  return *low == savedLow && *high == savedHigh;
}

bool AtSaved(const Rect& c, const Rect& s) {
  return c.left == s.left && c.top == s.top && c.right == s.right && c.bottom == s.bottom;
}

// One frame of an opening wipe; true when complete.
bool Open(Rect& c, const Rect& s, int kind, int64_t d) {
  switch (kind) {
    case 1:
      Move(&c.top, -d);
      if (c.top <= s.top) c.top = s.top;
      return c.top == s.top;
    case 2:
      Move(&c.bottom, d);
      if (c.bottom >= s.bottom) c.bottom = s.bottom;
      return c.bottom == s.bottom;
    case 3:
      Move(&c.left, -d);
      if (c.left <= s.left) c.left = s.left;
      return c.left == s.left;
    case 4:
      Move(&c.right, d);
      if (c.right >= s.right) c.right = s.right;
      return c.right == s.right;
    case 5:
      return OpenPair(&c.top, &c.bottom, s.top, s.bottom, d);
    case 6:
      return OpenPair(&c.left, &c.right, s.left, s.right, d);
    case 7:
      OpenPair(&c.left, &c.right, s.left, s.right, d);
      OpenPair(&c.top, &c.bottom, s.top, s.bottom, d);
      return AtSaved(c, s);
    case 8:  // rows to full height first, then the columns
      if (!(c.top == s.top && c.bottom == s.bottom))
        OpenPair(&c.top, &c.bottom, s.top, s.bottom, d);
      else
        OpenPair(&c.left, &c.right, s.left, s.right, d);
      return AtSaved(c, s);
    case 9:  // columns to full width first, then the rows
      if (!(c.left == s.left && c.right == s.right))
        OpenPair(&c.left, &c.right, s.left, s.right, d);
      else
        OpenPair(&c.top, &c.bottom, s.top, s.bottom, d);
      return AtSaved(c, s);
    default:
      return false;  // an unknown kind moves nothing and never ends
  }
}

// Closing kind 7: a pair that crosses meets at its midline.
void ClosePair(int* low, int* high, int mid, int64_t d) {
  Move(low, d);
  Move(high, -d);
  if (*low >= *high) *low = *high = mid;
}

// Kinds 8 and 9 first bring one pair to the band around the midline, then close the other.
void BandThenClose(int* bandLow, int* bandHigh, int mid, int half, int* low, int* high, int64_t d) {
  const int to = mid - half, from = mid + half;
  if (*bandLow != to && *bandHigh != from) {
    Move(bandLow, d);
    Move(bandHigh, -d);
    if (*bandLow >= to || *bandHigh <= from) {
      *bandLow = to;
      *bandHigh = from;
    }
    return;
  }
  Move(low, d);
  Move(high, -d);
}

// One frame of a closing wipe; true when nothing is visible.
bool Close(Rect& c, const Rect& s, int kind, int64_t d) {
  const int midX = Mid(s.left, s.right), midY = Mid(s.top, s.bottom);
  switch (kind) {
    case 1:
      Move(&c.top, d);
      return c.top >= s.bottom;
    case 2:
      Move(&c.bottom, -d);
      return c.bottom <= s.top;
    case 3:
      Move(&c.left, d);
      return c.left >= s.right;
    case 4:
      Move(&c.right, -d);
      return c.right <= s.left;
    case 5:
      Move(&c.top, d);
      Move(&c.bottom, -d);
      return c.top >= c.bottom;
    case 6:
      Move(&c.left, d);
      Move(&c.right, -d);
      return c.left >= c.right;
    case 7:
      ClosePair(&c.left, &c.right, midX, d);
      ClosePair(&c.top, &c.bottom, midY, d);
      return c.left == c.right && c.top == c.bottom;
    case 8:
      BandThenClose(&c.left, &c.right, midX, HalfBand(s.left, s.right), &c.top, &c.bottom, d);
      return c.top >= c.bottom;
    case 9:
      BandThenClose(&c.top, &c.bottom, midY, HalfBand(s.top, s.bottom), &c.left, &c.right, d);
      return c.left >= c.right;
    default:
      return false;
  }
}

}  // namespace

int StartWipe(int closing, int kind, float speed, int band) {
  if (state.wipeState > 0) return 0;
  if (state.wipeState == -1) state.clipRect = state.savedClip;
  state.savedClip = state.clipRect;
  if (kind == 0) kind = vuSystem::Rand() % 9 + 1;
  state.wipeClosing = closing;
  state.wipeKind = kind;
  state.wipeSpeed = speed;
  state.wipeBand = band;
  if (closing != 0) {
    state.wipeState = 2;
    return 1;
  }
  state.wipeState = 1;
  const Rect& s = state.savedClip;
  Rect& c = state.clipRect;
  const int midX = Mid(s.left, s.right), midY = Mid(s.top, s.bottom);
  switch (kind) {
    case 1:
      c.top = s.bottom;
      break;
    case 2:
      c.bottom = s.top;
      break;
    case 3:
      c.left = s.right;
      break;
    case 4:
      c.right = s.left;
      break;
    case 5:
      c.top = c.bottom = midY;
      break;
    case 6:
      c.left = c.right = midX;
      break;
    case 7:
      c.left = c.right = midX;
      c.top = c.bottom = midY;
      break;
    case 8: {
      const int half = HalfBand(s.left, s.right);
      c.left = midX - half;
      c.right = midX + half;
      c.top = c.bottom = midY;
      break;
    }
    case 9: {
      const int half = HalfBand(s.top, s.bottom);
      c.top = midY - half;
      c.bottom = midY + half;
      c.left = c.right = midX;
      break;
    }
    default:
      break;
  }
  return 1;
}

int UpdateWipe() {
  if (state.wipeState <= 0) return 0;
  const int64_t d =
      int64_t{geometry::TruncSaturated(vuSystem::state.frameSeconds * state.wipeSpeed)} + 1;
  if (state.wipeClosing == 0) {
    if (Open(state.clipRect, state.savedClip, state.wipeKind, d)) state.wipeState = 0;
  } else {
    if (Close(state.clipRect, state.savedClip, state.wipeKind, d)) state.wipeState = -1;
  }
  return 1;
}

void BlankClip() {
  // While a wipe runs or the rectangle is already closed, savedClip is the rectangle to come
  // back to; saving the partial or collapsed one over it would lose it for good.
  if (state.wipeState == 0) state.savedClip = state.clipRect;
  state.clipRect.right = state.clipRect.left;
  state.clipRect.bottom = state.clipRect.top;
  state.wipeState = -1;
}

}  // namespace vuDraw
