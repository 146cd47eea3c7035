// BMP decoding: every supported depth and layout decodes to the same small picture, and
// malformed, truncated or oversized files are refused without reading outside the bytes.
// Every case is decoded both ways: into a 32-bit picture, and straight into 16-bit surfaces.
#include "draw/bmp.h"

#include <climits>

#include "draw/gdi.h"
#include "draw_fixture.h"

namespace {

using drawtest::BmpLayout;
using drawtest::MakeBmp;
using drawtest::Put;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
// The picture every case stores: 3 x 2, top row red green blue, bottom row white black red.
const std::vector<uint32_t> kPicture = {kRed, kGreen, kBlue, kWhite, 0, kRed};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Palettised(int bpp, bool topDown) {
  BmpLayout layout;
  layout.width = 3;
  layout.height = topDown ? -2 : 2;
  layout.bpp = bpp;
  layout.palette = {0, kRed, kGreen, kBlue, kWhite};
  // Indices: top 1 2 3, bottom 4 0 1 (1-bit depth has only two colours: see its own case).
  std::string top, bottom;
  if (bpp == 8) top = Bytes({1, 2, 3, 0}), bottom = Bytes({4, 0, 1, 0});
  if (bpp == 4) top = Bytes({0x12, 0x30, 0, 0}), bottom = Bytes({0x40, 0x10, 0, 0});
  layout.pixels = topDown ? top + bottom : bottom + top;
  return MakeBmp(layout);
}

std::string Packed16(bool fields) {
  BmpLayout layout;
  layout.width = 3;
  layout.height = 2;
  layout.bpp = 16;
  auto px = [&](uint32_t rgb) {
    uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    uint32_t v =
        fields ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3 : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    return Bytes({static_cast<int>(v & 0xFF), static_cast<int>(v >> 8)});
  };
  if (fields) {
    layout.compression = 3;
    layout.masks = {0xF800, 0x07E0, 0x001F};
  }
  layout.pixels = px(kWhite) + px(0) + px(kRed) + Bytes({0, 0}) + px(kRed) + px(kGreen) +
                  px(kBlue) + Bytes({0, 0});
  return MakeBmp(layout);
}

std::string Packed32(bool fields) {
  BmpLayout layout;
  layout.width = 3;
  layout.height = 2;
  layout.bpp = 32;
  // With bit fields the channels sit in an unusual order: blue high, red low.
  auto px = [&](uint32_t rgb) {
    std::string s(4, '\0');
    uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    Put(s, 0, fields ? b << 24 | g << 16 | r << 8 : rgb, 4);
    return s;
  };
  if (fields) {
    layout.compression = 3;
    layout.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
  }
  layout.pixels = px(kWhite) + px(0) + px(kRed) + px(kRed) + px(kGreen) + px(kBlue);
  return MakeBmp(layout);
}

std::string Rle(int bpp) {
  BmpLayout layout;
  layout.width = 3;
  layout.height = 2;
  layout.bpp = bpp;
  layout.compression = bpp == 8 ? 1 : 2;
  layout.palette = {0, kRed, kGreen, kBlue, kWhite};
  if (bpp == 8)  // bottom: run of one 4, delta right 1, one 1; top: absolute 1 2 3
    layout.pixels = Bytes({1, 4, 0, 2, 1, 0, 1, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1});
  else  // bottom: one 4, delta right 1, one 1; top: absolute 1 2 3 (two bytes, padded)
    layout.pixels = Bytes({1, 0x40, 0, 2, 1, 0, 1, 0x10, 0, 0, 0, 3, 0x12, 0x30, 0, 0, 0, 1});
  return MakeBmp(layout);
}

std::string CoreHeader24() {
  std::string s(26, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put(s, 10, 26, 4);
  Put(s, 14, 12, 4);
  Put(s, 18, 3, 2);
  Put(s, 20, 2, 2);
  Put(s, 22, 1, 2);
  Put(s, 24, 24, 2);
  std::string px;
  for (uint32_t c : {kWhite, 0u, kRed}) px += std::string(3, '\0'), Put(px, px.size() - 3, c, 3);
  px += std::string(3, '\0');
  for (uint32_t c : {kRed, kGreen, kBlue}) px += std::string(3, '\0'), Put(px, px.size() - 3, c, 3);
  px += std::string(3, '\0');
  return s + px;
}

// Decodes into a 32-bit picture, and straight into a surface of each display format: that must
// be refused with it, or hold the picture as the device context copies it onto a surface.
bool Decode(const uint8_t* data, size_t size, vuDraw::Bitmap* out) {
  const bool decoded = vuDraw::DecodeBmp(data, size, out);
  for (const vuPlatform::PixelFormat& format : {vuPlatform::kRgb565, vuPlatform::kRgb555}) {
    std::unique_ptr<vuDraw::Surface> direct = vuDraw::DecodeBmpToSurface(data, size, format, false);
    EXPECT_EQ(direct != nullptr, decoded) << size << " bytes";
    if (!direct || !decoded) continue;
    std::unique_ptr<vuDraw::Surface> copied =
        vuDraw::CreateSurface(out->width, out->height, format, false);
    vuDraw::StretchBitmap(copied.get(), out->width, out->height, *out, 0, 0, out->width,
                          out->height);
    EXPECT_EQ(direct->width, out->width);
    EXPECT_EQ(direct->height, out->height);
    EXPECT_TRUE(direct->pixels == copied->pixels) << vuPlatform::IsRgb555(format);
  }
  return decoded;
}

bool Decode(const std::string& bytes, vuDraw::Bitmap* out) {
  return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// Colours whose every bit counts, so that each component's narrowing shows.
std::vector<uint32_t> Noise(size_t count, uint32_t seed) {
  std::vector<uint32_t> out(count);
  for (uint32_t& c : out) c = (seed = seed * 1664525u + 1013904223u) >> 8;
  return out;
}

// A width x height picture of random colours in 16 (5-6-5), 24 or 32 bits, or 8 bits through
// a palette of random colours, rows stored either way up.
std::string RandomPicture(int width, int height, int bpp, bool topDown,
                          std::vector<uint32_t>* expected) {
  BmpLayout layout;
  layout.width = width;
  layout.height = topDown ? -height : height;
  layout.bpp = bpp;
  const std::vector<uint32_t> colours = Noise(static_cast<size_t>(width) * height, 7u + bpp);
  std::vector<uint32_t> indices;
  if (bpp == 8) {
    layout.palette = Noise(256, 99);
    for (uint32_t c : colours) indices.push_back(c & 0xFF);
  }
  if (bpp == 16) {  // 5-6-5 bit fields
    layout.compression = 3;
    layout.masks = {0xF800, 0x07E0, 0x001F};
  }
  const size_t rowBytes = (static_cast<size_t>(width) * bpp / 8 + 3) & ~size_t{3};
  expected->clear();
  for (int r = 0; r < height; ++r) {
    const int y = topDown ? r : height - 1 - r;
    std::string row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      if (bpp == 8)
        row[x] = static_cast<char>(indices[i]);
      else
        Put(row, x * (bpp / 8), colours[i], bpp / 8);
    }
    layout.pixels += row;
  }
  // 16-bit words widen by the field arithmetic, which the cases above pin down; here only
  // the two ways of decoding are compared.
  for (size_t i = 0; i < colours.size() && bpp != 16; ++i)
    expected->push_back(bpp == 8 ? layout.palette[indices[i]] : colours[i]);
  return MakeBmp(layout);
}

TEST(BmpTest, RandomColoursDecodeStraightIntoSurfacesAsThroughThePicture) {
  for (int bpp : {8, 16, 24, 32})
    for (int width : {1, 2, 3, 5, 8})
      for (bool topDown : {false, true}) {
        std::vector<uint32_t> expected;
        const std::string bytes = RandomPicture(width, 3, bpp, topDown, &expected);
        vuDraw::Bitmap image;
        ASSERT_TRUE(Decode(bytes, &image)) << bpp << " bits, width " << width;
        if (bpp != 16) {
          EXPECT_EQ(image.pixels, expected) << bpp << " bits, width " << width;
        }
      }
}

TEST(BmpTest, EveryDepthAndLayoutGivesThePicture) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"24-bit bottom-up", drawtest::Bmp24(3, 2, kPicture)},
      {"8-bit palette", Palettised(8, false)},
      {"8-bit top-down", Palettised(8, true)},
      {"4-bit palette", Palettised(4, false)},
      {"16-bit 5-5-5", Packed16(false)},
      {"16-bit bit fields 5-6-5", Packed16(true)},
      {"32-bit", Packed32(false)},
      {"32-bit bit fields", Packed32(true)},
      {"RLE8", Rle(8)},
      {"RLE4", Rle(4)},
      {"core header", CoreHeader24()},
  };
  for (const Case& c : cases) {
    vuDraw::Bitmap image;
    ASSERT_TRUE(Decode(c.bytes, &image)) << c.what;
    EXPECT_EQ(image.width, 3) << c.what;
    EXPECT_EQ(image.height, 2) << c.what;
    EXPECT_EQ(image.pixels, kPicture) << c.what;
  }
}

TEST(BmpTest, OneBitPixelsReadFromTheHighBitAndPastPaletteIndicesAreBlack) {
  BmpLayout layout;
  layout.width = 10;
  layout.height = 1;
  layout.bpp = 1;
  layout.palette = {kBlue, kWhite};
  layout.pixels = Bytes({0xA5, 0x80, 0, 0});  // 1010 0101 1(0)
  vuDraw::Bitmap image;
  ASSERT_TRUE(Decode(MakeBmp(layout), &image));
  std::vector<uint32_t> expected = {kWhite, kBlue, kWhite, kBlue,  kBlue,
                                    kWhite, kBlue, kWhite, kWhite, kBlue};
  EXPECT_EQ(image.pixels, expected);

  BmpLayout eight;
  eight.width = 2;
  eight.bpp = 8;
  eight.palette = {kRed};
  eight.pixels = Bytes({0, 200, 0, 0});
  ASSERT_TRUE(Decode(MakeBmp(eight), &image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{kRed, 0}));
}

TEST(BmpTest, MalformedFilesAreRefused) {
  const std::string good = drawtest::Bmp24(3, 2, kPicture);
  auto patched = [&](size_t at, uint32_t value, int bytes) {
    std::string s = good;
    Put(s, at, value, bytes);
    return s;
  };
  auto Resized = [&](uint32_t w, uint32_t h) {
    std::string s = good;
    Put(s, 18, w, 4);
    Put(s, 22, h, 4);
    return s;
  };
  BmpLayout rle = {};
  rle.width = 4;
  rle.height = 1;
  rle.bpp = 8;
  rle.compression = 1;
  rle.palette = {kRed};
  rle.pixels = Bytes({2, 0, 0});  // a run, then a command cut in half
  BmpLayout rleTopDown = rle;
  rleTopDown.height = -1;
  rleTopDown.pixels = Bytes({4, 0, 0, 1});
  BmpLayout fields24 = {};
  fields24.width = 1;
  fields24.compression = 3;
  fields24.masks = {0xFF0000, 0xFF00, 0xFF};
  fields24.pixels = Bytes({1, 2, 3, 0});
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not BM", patched(0, 'X', 1)},
      {"header only", good.substr(0, 54)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"info header size 20", patched(14, 20, 4)},
      {"info header past the end", patched(14, 4000, 4)},
      {"two planes", patched(26, 2, 2)},
      {"7 bits per pixel", patched(28, 7, 2)},
      {"width 0", patched(18, 0, 4)},
      {"negative width", patched(18, 0xFFFFFFFF, 4)},
      {"height 0", patched(22, 0, 4)},
      {"most negative height", patched(22, 0x80000000u, 4)},
      {"width beyond the limit", patched(18, 100000, 4)},
      {"area beyond the limit", Resized(8192, 8192)},
      {"sizes that overflow 32 bits", Resized(65536, 65536)},
      {"pixels offset past the end", patched(10, 1 << 20, 4)},
      {"unknown compression", patched(30, 4, 4)},
      {"RLE8 stream cut short", MakeBmp(rle)},
      {"RLE top-down", MakeBmp(rleTopDown)},
      {"bit fields on 24 bits", MakeBmp(fields24)},
  };
  for (const Case& c : cases) {
    vuDraw::Bitmap image;
    EXPECT_FALSE(Decode(c.bytes, &image)) << c.what;
  }
}

// Every prefix of a valid file (including the palette) is refused, and reading it stays
// inside the bytes given (the sanitizer build checks that part).
TEST(BmpTest, EveryTruncationIsRefused) {
  for (const std::string& full :
       {Palettised(8, false), drawtest::Bmp24(3, 2, kPicture), Packed16(true)}) {
    for (size_t n = 0; n < full.size(); ++n) {
      std::vector<uint8_t> exact(full.begin(), full.begin() + n);
      vuDraw::Bitmap image;
      EXPECT_FALSE(Decode(exact.data(), exact.size(), &image)) << n;
    }
  }
}

TEST(BmpTest, RleSkipsLeaveBlackAndRunsPastTheRowEndAreCut) {
  BmpLayout layout;
  layout.width = 3;
  layout.height = 2;
  layout.bpp = 8;
  layout.compression = 1;
  layout.palette = {kWhite, kRed};
  // bottom row: a run of 5 red (two fall outside); end of line; delta 2 right; one red.
  layout.pixels = Bytes({5, 1, 0, 0, 0, 2, 2, 0, 1, 1, 0, 1});
  vuDraw::Bitmap image;
  ASSERT_TRUE(Decode(MakeBmp(layout), &image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0, kRed, kRed, kRed, kRed}));
}

}  // namespace
