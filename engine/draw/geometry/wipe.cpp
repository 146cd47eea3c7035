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

// The nine kinds come in four forms, each on one axis (the rows: top and bottom; the columns:
// left and right) or on both.
struct Axis {
  int Rect::*low;
  int Rect::*high;
};
constexpr Axis kRows{&Rect::top, &Rect::bottom};
constexpr Axis kColumns{&Rect::left, &Rect::right};

enum class Form {
  kNone,  // an unknown kind: nothing moves and the wipe never ends
  kEdge,  // kinds 1-4: one edge sweeps across the whole rectangle
  kPair,  // kinds 5 and 6: both edges of one axis, from the midline out or back to it
  kBoth,  // kind 7: both pairs at once, meeting at the centre when closing
  kBand,  // kinds 8 and 9: a band about the midline across `axis`, then `other` opens or closes
};

struct Shape {
  Form form = Form::kNone;
  Axis axis = kRows;
  Axis other = kColumns;
  bool lowEdge = false;  // kEdge: the low edge (top, left) moves, else the high one
};

constexpr Shape kShapes[] = {
    {},
    {Form::kEdge, kRows, kColumns, true},   // 1: the top edge
    {Form::kEdge, kRows, kColumns, false},  // 2: the bottom edge
    {Form::kEdge, kColumns, kRows, true},   // 3: the left edge
    {Form::kEdge, kColumns, kRows, false},  // 4: the right edge
    {Form::kPair, kRows, kColumns, false},  // 5: top and bottom
    {Form::kPair, kColumns, kRows, false},  // 6: left and right
    {Form::kBoth, kRows, kColumns, false},  // 7: all four
    {Form::kBand, kColumns, kRows, false},  // 8: a column band, then the rows
    {Form::kBand, kRows, kColumns, false},  // 9: a row band, then the columns
};

const Shape& ShapeOf(int kind) { return kShapes[kind >= 1 && kind <= 9 ? kind : 0]; }

int Middle(const Rect& s, Axis a) { return Mid(s.*a.low, s.*a.high); }

bool AtSavedOn(const Rect& c, const Rect& s, Axis a) {
  return c.*a.low == s.*a.low && c.*a.high == s.*a.high;
}

bool OpenAxis(Rect& c, const Rect& s, Axis a, int64_t d) {
  return OpenPair(&(c.*a.low), &(c.*a.high), s.*a.low, s.*a.high, d);
}

// One frame of an opening wipe; true when complete.
bool Open(Rect& c, const Rect& s, const Shape& k, int64_t d) {
  switch (k.form) {
    case Form::kEdge:
      if (k.lowEdge) {
        int& edge = c.*k.axis.low;
        Move(&edge, -d);
        if (edge <= s.*k.axis.low) edge = s.*k.axis.low;
        return edge == s.*k.axis.low;
      } else {
        int& edge = c.*k.axis.high;
        Move(&edge, d);
        if (edge >= s.*k.axis.high) edge = s.*k.axis.high;
        return edge == s.*k.axis.high;
      }
    case Form::kPair:
      return OpenAxis(c, s, k.axis, d);
    case Form::kBoth:
      OpenAxis(c, s, kColumns, d);
      OpenAxis(c, s, kRows, d);
      return AtSaved(c, s);
    case Form::kBand:  // the band's own extent comes first, then the rest across it
      if (!AtSavedOn(c, s, k.other))
        OpenAxis(c, s, k.other, d);
      else
        OpenAxis(c, s, k.axis, d);
      return AtSaved(c, s);
    case Form::kNone:
      break;
  }
  return false;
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
bool Close(Rect& c, const Rect& s, const Shape& k, int64_t d) {
  int& low = c.*k.axis.low;
  int& high = c.*k.axis.high;
  switch (k.form) {
    case Form::kEdge:
      if (k.lowEdge) {
        Move(&low, d);
        return low >= s.*k.axis.high;
      }
      Move(&high, -d);
      return high <= s.*k.axis.low;
    case Form::kPair:
      Move(&low, d);
      Move(&high, -d);
      return low >= high;
    case Form::kBoth:
      ClosePair(&c.left, &c.right, Middle(s, kColumns), d);
      ClosePair(&c.top, &c.bottom, Middle(s, kRows), d);
      return c.left == c.right && c.top == c.bottom;
    case Form::kBand: {
      int& otherLow = c.*k.other.low;
      int& otherHigh = c.*k.other.high;
      BandThenClose(&low, &high, Middle(s, k.axis), HalfBand(s.*k.axis.low, s.*k.axis.high),
                    &otherLow, &otherHigh, d);
      return otherLow >= otherHigh;
    }
    case Form::kNone:
      break;
  }
  return false;
}

// The collapsed rectangle an opening wipe starts from.
void Collapse(Rect& c, const Rect& s, const Shape& k) {
  int& low = c.*k.axis.low;
  int& high = c.*k.axis.high;
  switch (k.form) {
    case Form::kEdge:
      if (k.lowEdge)
        low = s.*k.axis.high;
      else
        high = s.*k.axis.low;
      break;
    case Form::kPair:
      low = high = Middle(s, k.axis);
      break;
    case Form::kBoth:
      c.left = c.right = Middle(s, kColumns);
      c.top = c.bottom = Middle(s, kRows);
      break;
    case Form::kBand: {
      const int half = HalfBand(s.*k.axis.low, s.*k.axis.high), mid = Middle(s, k.axis);
      low = mid - half;
      high = mid + half;
      c.*k.other.low = c.*k.other.high = Middle(s, k.other);
      break;
    }
    case Form::kNone:
      break;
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
  Collapse(state.clipRect, state.savedClip, ShapeOf(kind));
  return 1;
}

int UpdateWipe() {
  if (state.wipeState <= 0) return 0;
  const int64_t d =
      int64_t{geometry::TruncSaturated(vuSystem::state.frameSeconds * state.wipeSpeed)} + 1;
  if (state.wipeClosing == 0) {
    if (Open(state.clipRect, state.savedClip, ShapeOf(state.wipeKind), d)) state.wipeState = 0;
  } else {
    if (Close(state.clipRect, state.savedClip, ShapeOf(state.wipeKind), d)) state.wipeState = -1;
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
