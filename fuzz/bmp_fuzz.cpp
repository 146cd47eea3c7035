// The BMP decoder on any bytes: from memory, and as a file beside the executable through the
// loader that decodes it straight into a surface of the display's format. Both must agree on
// the image, pixel for pixel.
#include <cstdlib>
#include <string>

#include "draw/bmp.h"
#include "draw/objects.h"
#include "draw/surface.h"
#include "fuzz/fuzz_support.h"

namespace {

// A run-length picture may name anything up to the reader's limit of 16M pixels in a few bytes
// (its stream can end at once, the rest staying black), and each such input would cost a 64 MB
// picture allocated, cleared, checked, decoded again from the file and converted: a few runs a
// second. Those above this size are left out of the run. The stream is decoded the same way
// for small pictures, and sizes past the reader's limits still reach it (it refuses them before
// allocating anything).
constexpr int64_t kMaxRunLengthPixels = 1 << 16;

uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool LargeRunLengthPicture(const uint8_t* data, size_t size) {
  if (size < 34 || data[0] != 'B' || data[1] != 'M' || U32(data + 14) < 40) return false;
  const uint32_t compression = U32(data + 30);
  if (compression != 1 && compression != 2) return false;  // RLE8, RLE4
  const int64_t width = static_cast<int32_t>(U32(data + 18));
  const int64_t height = std::llabs(static_cast<int32_t>(U32(data + 22)));
  return width > 0 && width * height > kMaxRunLengthPixels && width <= vuDraw::kMaxSurfaceSide &&
         height <= vuDraw::kMaxSurfaceSide && width * height <= vuDraw::kMaxSurfacePixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::StartEngine();
  if (LargeRunLengthPicture(data, size)) return -1;  // not kept in the corpus either
  vuDraw::Bitmap image;
  const bool decoded = vuDraw::DecodeBmp(data, size, &image);
  if (decoded) {
    Require(image.width > 0 && image.height > 0, "a decoded image has a size");
    Require(image.pixels.size() == static_cast<size_t>(image.width) * image.height,
            "a decoded image has one colour per pixel");
    for (uint32_t c : image.pixels) Require(c <= 0xFFFFFF, "colours are 0x00RRGGBB");
  }

  const std::string path =
      std::string(vuSystem::GetDirectory(0)) + fuzzsupport::BesideExecutable(".bmp");
  fuzzsupport::WriteBytes(path.c_str(), data, size);
  uint16_t width = 0;
  uint16_t height = 0;
  std::unique_ptr<vuDraw::Surface> surface =
      vuDraw::LoadBitmapSurface(path.c_str(), &width, &height, 2);
  // An empty file is refused before decoding; otherwise the file gives what memory gave.
  if (size > 0) Require((surface != nullptr) == decoded, "the file loads exactly when it decodes");
  if (surface) {
    Require(surface->width == image.width && surface->height == image.height,
            "the surface has the image's size");
    Require(width == image.width && height == image.height, "the loader reports the size");
    // The loader decodes straight into 16 bits; the picture copied on gives the same pixels.
    std::unique_ptr<vuDraw::Surface> copied =
        vuDraw::CreateSurface(image.width, image.height, surface->format, false);
    Require(copied && vuDraw::CopyBitmapToSurface(copied.get(), &image, 0, 0, 0, 0) == 0 &&
                copied->pixels == surface->pixels,
            "the loaded surface holds the decoded picture");
  }
  return 0;
}
