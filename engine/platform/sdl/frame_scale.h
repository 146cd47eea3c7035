// The picture in a 32-bit window surface: where a 16-bit picture lands (its own shape kept, black
// bars around it, whole multiples on request) and the nearest-pixel scaler that fills that
// rectangle. Plain code over memory, no SDL, so it is tested and measured on its own.
#pragma once
#include <cstdint>
#include <vector>

namespace vuPlatform {

// A rectangle of the output: its top-left corner and its size in pixels.
struct FrameRect {
  int x = 0;  // first column
  int y = 0;  // first row
  int w = 0;  // columns
  int h = 0;  // rows
};

// Where a width x height picture is shown in an outWidth x outHeight output: as large as fits
// with the picture's shape, centred, bars on the two other sides. With wholeMultiples the size is
// the largest whole multiple that fits; an output smaller than the picture itself gets the plain
// fit rather than a cut picture. An empty rectangle for an empty output or picture.
FrameRect FitPicture(int width, int height, int outWidth, int outHeight, bool wholeMultiples);

// The 32-bit colour of every 16-bit pixel, one table of 256 KB built once: one load a pixel,
// measured quicker than widening the channels with shifts or two byte-indexed tables.
struct ColourTable {
  // By pixel value; empty until built, so a table made and dropped unbuilt (the presenter's
  // state is made afresh at every start) costs no memory to be touched.
  std::vector<uint32_t> colour;
};

// Builds the table for a 5-6-5 (or, with rgb555, 5-5-5) source and an output word holding 8-bit
// red, green and blue at the given bit shifts, each channel widened by repeating its top bits
// (c << 3 | c >> 2 for five bits); fill is ORed into every pixel (an opaque alpha).
void BuildColourTable(ColourTable* table, bool rgb555, int redShift, int greenShift, int blueShift,
                      uint32_t fill);

inline uint32_t WidenPixel(const ColourTable& t, uint16_t p) { return t.colour[p]; }

// Nearest-pixel scaling of one picture size into one rectangle, with what the rows need worked
// out once: each output pixel takes the source pixel under its centre. Output rows that take the
// same source row as the row above are copied whole.
class FrameScaler {
 public:
  // Sets the picture size and the rectangle; cheap when nothing changed.
  void Prepare(int width, int height, const FrameRect& rect);
  // Fills the prepared rectangle of out (rows outPitchBytes apart, 32-bit pixels, the rectangle
  // counted from out) from the picture, whose rows are pitchPixels apart. Nothing outside the
  // rectangle is written.
  void Scale(const uint16_t* pixels, int pitchPixels, const ColourTable& colours, uint8_t* out,
             int outPitchBytes) const;
  const FrameRect& rect() const { return rect_; }

 private:
  int width_ = 0;
  int height_ = 0;
  FrameRect rect_;
  int wholeFactor_ = 0;             // output columns per source column when that is whole, else 0
  std::vector<int> columns_;        // source column of each output column (uneven factors)
  std::vector<int> rows_;           // source row of each output row
};

}  // namespace vuPlatform
