// Inputs the fuzz targets found faults with, kept here so the faults stay mended: each case is
// the smallest form of the input that showed the fault.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/bmp.h"
#include "reliability/game_run.h"

namespace {

// A 1 x 1 16-bit BMP with colour masks (compression 3) and one pixel of all ones.
std::string MaskedPixel(uint32_t red, uint32_t green, uint32_t blue) {
  std::string b = reltest::Bytes("BM\x46\0\0\0\0\0\0\0\x42\0\0\0") +  // file header, pixels at 66
                  reltest::Bytes("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x10\0\x03\0\0\0") +
                  std::string(20, '\0');                                // sizes and counts
  for (uint32_t m : {red, green, blue})
    for (int i = 0; i < 4; ++i) b += static_cast<char>(m >> (8 * i));
  b += reltest::Bytes("\xff\xff\0\0");  // the pixel and its row padding
  return b;
}

struct MaskCase {
  uint32_t red, green, blue;
  bool decodes;
  uint32_t colour;  // 0x00RRGGBB of the all-ones pixel
};

// A mask with holes (the fuzzer's 0x31313131) spilled its field into the neighbouring ones and
// gave colours above 0xFFFFFF; such a file is refused. Masks of one run of any width decode.
TEST(FuzzCases, BmpColourMasksMustBeOneRunOfBits) {
  const MaskCase cases[] = {
      {0x31313131, 0x07E0, 0x001F, false, 0},
      {0xF800, 0x0505, 0x001F, false, 0},
      {0xF800, 0x07E0, 0x001F, true, 0xFFFFFF},
      {0x000C, 0x0003, 0xC000, true, 0xFFFFFF},  // two bits each, anywhere
      {0x0001, 0x0000, 0xFFFE, true, 0xFF00FF},  // one bit and fifteen bits; no green
  };
  for (const MaskCase& c : cases) {
    const std::string file = MaskedPixel(c.red, c.green, c.blue);
    vuDraw::Bitmap image;
    const bool ok = vuDraw::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                      &image);
    ASSERT_EQ(ok, c.decodes) << std::hex << c.red << " " << c.green << " " << c.blue;
    if (ok) {
      EXPECT_EQ(image.pixels, std::vector<uint32_t>{c.colour}) << std::hex << c.red;
    }
  }
}

}  // namespace
