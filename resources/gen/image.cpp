// Pixels, drawing helpers, the pixel-art reader and the BMP writer of the picture generator.
#include "image.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

// Implements the picture type's drawing operations, its BMP encoding and the text reader that
// fills a PixelArt. The drawing helpers go through Image::At and Image::Set, which read black and
// ignore writes outside the picture, so the helpers need no clipping of their own. Malformed art
// text makes ParsePixelArt print the source and line and return false, whereas a missing sprite
// ends the program through Fail.
void Fail(const std::string& message) {
  std::fprintf(stderr, "gen: %s\n", message.c_str());
  std::exit(1);
}

// Each cast keeps the low eight bits, so bits above the red byte are ignored: 0xffa040 gives 255,
// 160, 64.
Rgb Hex(uint32_t rrggbb) {
  return {static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8),
          static_cast<uint8_t>(rrggbb)};
}

// Clamps t to 0..1, so the result stays between the two colours, and rounds to nearest: halfway
// from 0 to 255 is 127.5, stored as 128.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto lerp = [t](int p, int q) {
    return static_cast<uint8_t>(std::lround(p + (q - p) * (t < 0 ? 0 : t > 1 ? 1 : t)));
  };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

void Image::Fill(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Image::Paste(const Image& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i)
      if (!src.At(i, j).IsBlack()) Set(x + i, y + j, src.At(i, j));
}

void Image::Copy(const Image& src, int x, int y) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) Set(x + i, y + j, src.At(i, j));
}

// Parts of the rectangle outside the picture come out black, which a later Paste treats as
// transparent.
Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, At(x + i, y + j));
  return out;
}

Image Image::Scaled(int factor) const {
  Image out(width_ * factor, height_ * factor);
  // Integer division repeats each source pixel: with factor 3, columns 0, 1 and 2 all read source
  // column 0.
  for (int j = 0; j < out.height(); ++j)
    for (int i = 0; i < out.width(); ++i) out.Set(i, j, At(i / factor, j / factor));
  return out;
}

Image Image::MirroredX() const {
  Image out(width_, height_);
  for (int j = 0; j < height_; ++j)
    for (int i = 0; i < width_; ++i) out.Set(width_ - 1 - i, j, At(i, j));
  return out;
}

void Image::SnapNearBlack() {
  for (Rgb& p : pixels_)
    if (p.r < 8 && p.g < 8 && p.b < 8) p = Rgb{};
}

// ---- BMP ----------------------------------------------------------------------------------------

namespace {
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

std::string EncodeBmp(const Image& image) {
  // Rounds the row up to a multiple of 4 bytes: 5 pixels take 15 bytes, so the stride is 16 with
  // one byte of padding.
  const uint32_t stride = (static_cast<uint32_t>(image.width()) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(image.height());
  std::string s;
  s.reserve(54 + dataSize);
  s += "BM";
  Put32(s, 54 + dataSize);
  Put32(s, 0);
  // The pixels start right after the two headers, 14 + 40 bytes; a colour table would move them.
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(image.width()));
  Put32(s, static_cast<uint32_t>(image.height()));  // positive: bottom-up
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);  // BI_RGB
  Put32(s, dataSize);
  Put32(s, 2835);  // 72 dpi
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  // A positive height means the last row is stored first, and each pixel is stored blue, green,
  // red.
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgb p = image.At(x, y);
      s.push_back(static_cast<char>(p.b));
      s.push_back(static_cast<char>(p.g));
      s.push_back(static_cast<char>(p.r));
    }
    for (uint32_t pad = static_cast<uint32_t>(image.width()) * 3; pad < stride; ++pad)
      s.push_back(0);
  }
  return s;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps bytes that look like line ends from being translated on Windows, which would
  // corrupt a picture.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  // On failure the caller's string keeps its old contents.
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

// ---- pixel art ----------------------------------------------------------------------------------

const Image& PixelArt::Get(const std::string& name) const {
  auto it = sprites.find(name);
  // Fail never returns, so the iterator below is valid.
  if (it == sprites.end()) Fail("no sprite named " + name);
  return it->second;
}

// Colours are looked up while the rows are read, so a palette entry must come before the sprites
// that use it. Results go straight into out, and whatever was read before an error stays there.
bool ParsePixelArt(const std::string& text, const std::string& source, PixelArt& out) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool inPalette = false;
  out.palette['.'] = Rgb{};
  auto complain = [&](const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), lineNo, what.c_str());
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "palette") {
      inPalette = true;
      continue;
    }
    if (word == "sprite") {
      inPalette = false;
      std::string name, size;
      words >> name >> size;
      int w = 0, h = 0;
      if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
        return complain("bad sprite size '" + size + "'");
      Image image(w, h);
      for (int y = 0; y < h; ++y) {
        // Rows are read here and not by the outer loop, so the count must advance here too or
        // messages would name the wrong line.
        ++lineNo;
        if (!std::getline(in, line)) return complain("sprite " + name + " ends early");
        // Longer rows are accepted and the extra characters ignored.
        if (static_cast<int>(line.size()) < w) return complain("row shorter than the sprite");
        for (int x = 0; x < w; ++x) {
          auto c = out.palette.find(line[x]);
          if (c == out.palette.end())
            return complain(std::string("unknown colour '") + line[x] + "'");
          image.Set(x, y, c->second);
        }
      }
      // A repeated name replaces the earlier sprite.
      out.sprites[name] = image;
      continue;
    }
    if (inPalette && word.size() == 1) {
      std::string hex;
      words >> hex;
      if (hex.size() != 6) return complain("colour must be rrggbb");
      out.palette[word[0]] = Hex(static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)));
      continue;
    }
    return complain("unexpected line");
  }
  return true;
}

}  // namespace art
