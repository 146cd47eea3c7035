// The memory of a surface: a block of 16-bit pixels that reads as zero from the start. It comes
// from calloc, which hands a large block out as fresh pages from the system without writing
// them, so a surface costs time and memory only where it is drawn on.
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
      std::memcpy(data_, other.data_, size_ * sizeof(uint16_t));
  }
  PixelBlock(PixelBlock&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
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
    other.data_ = nullptr;
    other.size_ = 0;
    return *this;
  }

  // Replaces the contents with count zero pixels; false, and the block empty, when the memory
  // cannot be had.
  bool Allocate(size_t count) {
    std::free(data_);
    data_ = count != 0 ? static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t))) : nullptr;
    size_ = data_ != nullptr ? count : 0;
    return data_ != nullptr || count == 0;
  }

  uint16_t* data() { return data_; }
  const uint16_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint16_t* begin() { return data_; }
  uint16_t* end() { return data_ + size_; }
  const uint16_t* begin() const { return data_; }
  const uint16_t* end() const { return data_ + size_; }
  uint16_t& operator[](size_t i) { return data_[i]; }
  uint16_t operator[](size_t i) const { return data_[i]; }

  friend bool operator==(const PixelBlock& a, const PixelBlock& b) {
    return a.size_ == b.size_ &&
           (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_ * sizeof(uint16_t)) == 0);
  }

 private:
  uint16_t* data_ = nullptr;
  size_t size_ = 0;
};

// @endcond

}  // namespace vuDraw
