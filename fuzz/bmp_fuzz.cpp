// The BMP decoder on any bytes: from memory, and as a file beside the executable through the
// loader that turns it into a surface of the display's format. Both must agree on the image.
#include <string>

#include "draw/bmp.h"
#include "draw/objects.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::StartEngine();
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
  }
  return 0;
}
