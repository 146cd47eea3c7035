// The frame the locking geometric blitters share: the draw object's surface and the back
// buffer locked as a pair, and the part of a destination rectangle that may be written (inside
// clipRect and inside the back buffer, whatever clipRect holds).
#pragma once
#include <algorithm>
#include <cstdint>

#include "draw/draw.h"

namespace vuDraw::geometry {

// Locks the object's surface, then the back buffer; when the second is refused the first is
// unlocked again. Unlocks both when it goes.
class LockedPair {
 public:
  explicit LockedPair(int obj) : src_(ObjectSurface(obj)), dst_(state.backBuffer.get()) {
    if (LockSurface(src_) == nullptr) {
      src_ = dst_ = nullptr;
      return;
    }
    if (LockSurface(dst_) == nullptr) {
      UnlockSurface(src_);
      src_ = dst_ = nullptr;
    }
  }
  ~LockedPair() {
    if (src_ == nullptr) return;
    UnlockSurface(src_);
    UnlockSurface(dst_);
  }
  LockedPair(const LockedPair&) = delete;
  LockedPair& operator=(const LockedPair&) = delete;
  bool ok() const { return src_ != nullptr; }
  Surface& src() const { return *src_; }
  Surface& dst() const { return *dst_; }

 private:
  Surface* src_;
  Surface* dst_;
};

// A half-open range of columns or rows, in 64 bits.
struct Span {
  int64_t from = 0;
  int64_t to = 0;
  bool Empty() const { return to <= from; }
  Span Meet(Span o) const { return {std::max(from, o.from), std::min(to, o.to)}; }
};

inline Span ClipColumns() { return {state.clipRect.left, state.clipRect.right}; }
inline Span ClipRows() { return {state.clipRect.top, state.clipRect.bottom}; }

}  // namespace vuDraw::geometry
