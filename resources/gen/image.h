// The generators' picture: 24-bit RGB pixels with black as the transparent colour, the drawing
// helpers the sheets are made with, the palette-and-rows pixel-art reader and the BMP writer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
  bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
};

Rgb Hex(uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return Inside(x, y) ? pixels_[y * width_ + x] : Rgb{}; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) pixels_[y * width_ + x] = c;
  }
  void Fill(int x, int y, int w, int h, Rgb c);
  // Copies the non-black pixels of `src` (a colour-keyed copy, as the game draws).
  void Paste(const Image& src, int x, int y);
  // Copies every pixel of `src`, black included.
  void Copy(const Image& src, int x, int y);
  Image Crop(int x, int y, int w, int h) const;
  Image Scaled(int factor) const;
  Image MirroredX() const;
  // Pixels so dark that a 16-bit display would store them as 0 become black, so what is
  // transparent on screen is exactly what is black in the file.
  void SnapNearBlack();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

// 24-bit bottom-up BMP: 14-byte file header, 40-byte info header, no colour table, rows
// padded to 4 bytes.
std::string EncodeBmp(const Image& image);
bool WriteFile(const std::string& path, const std::string& bytes);
bool ReadFile(const std::string& path, std::string& bytes);

// ---- pixel art as text ------------------------------------------------------------------------
//
// palette
//   <char> <rrggbb>        one colour per character ('.' is always black)
// sprite <name> <w>x<h>
//   <h rows of w characters>
// Blank lines and lines starting with '#' are ignored outside the rows.
struct PixelArt {
  std::map<char, Rgb> palette;
  std::map<std::string, Image> sprites;
  const Image& Get(const std::string& name) const;  // exits with a message when missing
};
bool ParsePixelArt(const std::string& text, const std::string& source, PixelArt& out);

[[noreturn]] void Fail(const std::string& message);

}  // namespace art
