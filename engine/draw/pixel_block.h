// The memory of a surface: a block of 16-bit pixels that reads as zero from the start. It comes
// from calloc, which hands a large block out as fresh pages from the system without writing
// them, so a surface costs time and memory only where it is drawn on. A fill of the whole
// block may be held back until its pixels are next reached, or dropped when a copy covers it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vuDraw {

// @cond internal

class PixelBlock {
 public:
  using value_type = uint16_t;
  using iterator = uint16_t*;
  using const_iterator = const uint16_t*;

  PixelBlock() = default;
  ~PixelBlock() { std::free(data_); }
  // A copy that cannot get its memory is empty, as a surface that could not be made.
  PixelBlock(const PixelBlock& other) {
    if (other.size_ != 0 && Allocate(other.size_))
      std::memcpy(data_, other.data(), size_ * sizeof(uint16_t));
  }
  PixelBlock(PixelBlock&& other) noexcept
      : data_(other.data_), size_(other.size_), filling_(other.filling_), fill_(other.fill_) {
    other.data_ = nullptr;
    other.size_ = 0;
    other.filling_ = false;
  }
  PixelBlock& operator=(const PixelBlock& other) {
    if (this != &other) *this = PixelBlock(other);
    return *this;
  }
  PixelBlock& operator=(PixelBlock&& other) noexcept {
    if (this == &other) return *this;
    std::free(data_);
    data_ = other.data_;
    size_ = other.size_;
    filling_ = other.filling_;
    fill_ = other.fill_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.filling_ = false;
    return *this;
  }

  // Replaces the contents with count zero pixels; false, and the block empty, when the memory
  // cannot be had.
  bool Allocate(size_t count) {
    std::free(data_);
    data_ = count != 0 ? static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t))) : nullptr;
    size_ = data_ != nullptr ? count : 0;
    filling_ = false;
    return data_ != nullptr || count == 0;
  }

  // Every pixel becomes value, at the latest when the pixels are next reached through any of
  // the accessors below. The caller holds no pointer into the block while the fill waits.
  void FillLater(uint16_t value) {
    filling_ = size_ != 0;
    fill_ = value;
  }
  // True, with the value in *value, while a whole-block fill waits.
  bool WaitingFill(uint16_t* value) const {
    if (filling_) *value = fill_;
    return filling_;
  }
  // The waiting fill is not made: the caller overwrites every pixel next.
  void DropWaitingFill() { filling_ = false; }

  uint16_t* data() { return Settled(); }
  const uint16_t* data() const { return Settled(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint16_t* begin() { return Settled(); }
  uint16_t* end() { return Settled() + size_; }
  const uint16_t* begin() const { return Settled(); }
  const uint16_t* end() const { return Settled() + size_; }
  uint16_t& operator[](size_t i) { return Settled()[i]; }
  uint16_t operator[](size_t i) const { return Settled()[i]; }

  friend bool operator==(const PixelBlock& a, const PixelBlock& b) {
    return a.size_ == b.size_ &&
           (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_ * sizeof(uint16_t)) == 0);
  }

 private:
  // The pixels with any waiting fill made.
  uint16_t* Settled() const {
    if (filling_) Fill();
    return data_;
  }
  void Fill() const {
    filling_ = false;
    if ((fill_ >> 8) == (fill_ & 0xFF))  // equal bytes (black, white): memset's full speed
      std::memset(data_, fill_ & 0xFF, size_ * sizeof(uint16_t));
    else
      for (size_t i = 0; i < size_; ++i) data_[i] = fill_;
  }

  uint16_t* data_ = nullptr;
  size_t size_ = 0;
  mutable bool filling_ = false;
  uint16_t fill_ = 0;
};

// @endcond

}  // namespace vuDraw
