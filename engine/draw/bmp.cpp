// BMP decoding. Every read goes through a bounds-checked view of the file; sizes are
// computed in 64 bits and checked against the surface limits before anything is allocated.
#include "draw/bmp.h"

#include <bit>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "draw/color.h"

namespace vuDraw {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr size_t kFileHeader = 14;
constexpr long kMaxFileBytes = 128L * 1024 * 1024;

struct View {
  const uint8_t* data;
  size_t size;
  bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
  uint32_t U16(size_t o) const { return data[o] | data[o + 1] << 8; }
  uint32_t U32(size_t o) const {
    return data[o] | data[o + 1] << 8 | data[o + 2] << 16 |
           static_cast<uint32_t>(data[o + 3]) << 24;
  }
};

// How one colour field sits in a 16 or 32-bit pixel.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  uint32_t To8(uint32_t pixel) const {
    if (bits == 0) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
  }
};

// A colour mask is one run of bits: a mask with holes would spill its field into the others.
bool OneRun(uint32_t mask) {
  if (mask == 0) return true;
  const uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

Field MakeField(uint32_t mask) {
  Field f;
  f.mask = mask;
  if (mask == 0) return f;
  while (((mask >> f.shift) & 1) == 0) ++f.shift;
  while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) ++f.bits;
  return f;
}

struct Header {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kRgb;
  size_t dataOffset = 0;
  size_t dataSize = 0;  // bytes of pixel data available (RLE: the stream)
  uint32_t palette[256] = {};
  int paletteCount = 0;
  Field fields[3];
};

bool ValidDepth(const Header& h) {
  switch (h.compression) {
    case kRgb:
      return h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
    case kRle8:
      return h.bpp == 8 && !h.topDown;
    case kRle4:
      return h.bpp == 4 && !h.topDown;
    case kBitFields:
    case kAlphaBitFields:
      return h.bpp == 16 || h.bpp == 32;
    default:
      return false;
  }
}

bool ReadPalette(const View& v, size_t offset, uint32_t used, int entryBytes, Header* h) {
  if (h->bpp > 8) return true;
  uint32_t count = used != 0 && used < (1u << h->bpp) ? used : (1u << h->bpp);
  if (!v.Has(offset, static_cast<size_t>(count) * entryBytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = v.data + offset + i * entryBytes;
    h->palette[i] = static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
  }
  h->paletteCount = static_cast<int>(count);
  return true;
}

bool ParseHeader(const View& v, Header* h) {
  if (!v.Has(0, kFileHeader + 12) || v.data[0] != 'B' || v.data[1] != 'M') return false;
  const size_t offBits = v.U32(10);
  const uint32_t infoSize = v.U32(14);
  if (!v.Has(kFileHeader, infoSize)) return false;
  int64_t width = 0, height = 0;
  uint32_t planes = 0, used = 0;
  size_t paletteAt = kFileHeader + infoSize;
  int entryBytes = 4;
  uint32_t masks[3] = {0, 0, 0};
  if (infoSize == 12) {  // the old core header: 16-bit sizes, three-byte palette entries
    width = v.U16(18);
    height = static_cast<int16_t>(v.U16(20));
    planes = v.U16(22);
    h->bpp = static_cast<int>(v.U16(24));
    entryBytes = 3;
  } else if (infoSize >= 40) {
    width = static_cast<int32_t>(v.U32(18));
    height = static_cast<int32_t>(v.U32(22));
    planes = v.U16(26);
    h->bpp = static_cast<int>(v.U16(28));
    h->compression = v.U32(30);
    used = v.U32(46);
    if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
      size_t at = kFileHeader + 40;
      if (infoSize == 40) paletteAt += h->compression == kBitFields ? 12 : 16;
      if (!v.Has(at, 12)) return false;
      for (int i = 0; i < 3; ++i) masks[i] = v.U32(at + 4 * i);
    }
  } else {
    return false;
  }
  if (planes != 1 || width <= 0 || height == 0) return false;
  h->topDown = height < 0;
  if (height < 0) height = -height;
  if (width > kMaxSurfaceSide || height > kMaxSurfaceSide || width * height > kMaxSurfacePixels)
    return false;
  h->width = static_cast<int>(width);
  h->height = static_cast<int>(height);
  if (!ValidDepth(*h)) return false;
  if (h->compression == kRgb && h->bpp == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x1F;
  if (h->compression == kRgb && h->bpp == 32)
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  for (int i = 0; i < 3; ++i) {
    if (!OneRun(masks[i])) return false;
    h->fields[i] = MakeField(masks[i]);
  }
  if (!ReadPalette(v, paletteAt, used, entryBytes, h)) return false;
  if (offBits >= v.size) return false;
  h->dataOffset = offBits;
  h->dataSize = v.size - offBits;
  if (h->compression == kRle8 || h->compression == kRle4) {
    const uint32_t imageSize = v.U32(34);
    if (imageSize != 0 && imageSize < h->dataSize) h->dataSize = imageSize;
  }
  return true;
}

uint32_t PaletteColor(const Header& h, uint32_t index) {
  return static_cast<int>(index) < h.paletteCount ? h.palette[index] : 0;
}

uint32_t PackedColor(const Header& h, const uint8_t* p) {
  switch (h.bpp) {
    case 24:
      return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    case 16: {
      uint32_t w = p[0] | p[1] << 8;
      return h.fields[0].To8(w) << 16 | h.fields[1].To8(w) << 8 | h.fields[2].To8(w);
    }
    default: {
      uint32_t w = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      return h.fields[0].To8(w) << 16 | h.fields[1].To8(w) << 8 | h.fields[2].To8(w);
    }
  }
}

// Where decoded pixels go: the 32-bit picture keeps each colour as it is, a surface narrows it
// to its own format through the component tables.
struct ToBitmap {
  Bitmap* image;
  uint32_t* Row(int y) const {
    return image->pixels.data() + static_cast<size_t>(y) * image->width;
  }
  uint32_t operator()(uint32_t rgb) const { return rgb; }
};

struct ToSurface {
  Surface* surface;
  const ComponentTables* tables;
  uint16_t* Row(int y) const { return surface->Row(y); }
  uint16_t operator()(uint32_t rgb) const { return tables->Pixel(rgb); }
};

// The palette already in the sink's pixels, so that an indexed pixel is one lookup; indices past
// the file's palette are black.
template <typename Sink>
struct SinkPalette {
  decltype(std::declval<Sink>()(0u)) entries[256];
  SinkPalette(const Header& h, const Sink& sink) {
    for (uint32_t i = 0; i < 256; ++i) entries[i] = sink(PaletteColor(h, i));
  }
};

// One row of an uncompressed picture. Each depth has its own loop, so the loop body is the
// pixel's own arithmetic (a picture of a million pixels passes through here at start-up).
template <typename Pixel, typename Sink>
void DecodeRow(const Header& h, const uint8_t* row, Pixel* out, const Sink& sink,
               const Pixel* palette) {
  const int w = h.width;
  switch (h.bpp) {
    case 1:
      for (int x = 0; x < w; ++x) out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
      break;
    case 4:
      for (int x = 0; x < w; ++x) out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
      break;
    case 8:
      for (int x = 0; x < w; ++x) out[x] = palette[row[x]];
      break;
    case 24:
      for (int x = 0; x < w; ++x, row += 3)
        out[x] = sink(static_cast<uint32_t>(row[2]) << 16 | row[1] << 8 | row[0]);
      break;
    default:
      for (int x = 0; x < w; ++x)
        out[x] = sink(PackedColor(h, row + static_cast<size_t>(x) * (h.bpp / 8)));
      break;
  }
}

uint64_t PlainRowBytes(const Header& h) {
  return (static_cast<uint64_t>(h.width) * h.bpp + 31) / 32 * 4;
}

// Whether the file holds every row of an uncompressed picture.
bool PlainDataComplete(const Header& h) { return PlainRowBytes(h) * h.height <= h.dataSize; }

template <typename Sink>
bool DecodePlain(const View& v, const Header& h, const Sink& sink) {
  const uint64_t rowBytes = PlainRowBytes(h);
  const SinkPalette<Sink> palette(h, sink);
  for (int r = 0; r < h.height; ++r) {
    const int y = h.topDown ? r : h.height - 1 - r;
    DecodeRow(h, v.data + h.dataOffset + r * rowBytes, sink.Row(y), sink, palette.entries);
  }
  return true;
}

// Run-length streams: pixels the stream skips keep the zero they were made with (black). The
// stream must reach its end marker (or fill every row) before the data ends.
template <typename Sink>
bool DecodeRle(const View& v, const Header& h, const Sink& sink) {
  const uint8_t* p = v.data + h.dataOffset;
  const size_t n = h.dataSize;
  const bool four = h.compression == kRle4;
  const SinkPalette<Sink> palette(h, sink);
  size_t i = 0;
  int64_t x = 0, y = 0;
  auto put = [&](uint32_t index) {
    if (x < h.width && y < h.height)
      sink.Row(static_cast<int>(h.height - 1 - y))[x] = palette.entries[index];
    ++x;
  };
  while (y < h.height) {
    if (i + 2 > n) return false;
    const uint32_t count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      for (uint32_t k = 0; k < count; ++k) put(four ? (k & 1 ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 2 > n) return false;
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (i + bytes > n) return false;
      for (uint32_t k = 0; k < value; ++k)
        put(four ? (p[i + k / 2] >> (k & 1 ? 0 : 4)) & 15 : p[i + k]);
      i += bytes + (bytes & 1);
    }
  }
  return true;
}

bool IsRle(const Header& h) { return h.compression == kRle8 || h.compression == kRle4; }

// The header of a picture whose pixels can be decoded. A truncated picture is refused before
// its pixels are allocated: a few bytes of header must not cost the memory of the largest
// picture they can name.
std::unique_ptr<Header> ReadHeader(const View& v) {
  if (v.data == nullptr) return {};
  std::unique_ptr<Header> h(new (std::nothrow) Header);
  if (!h || !ParseHeader(v, h.get())) return {};
  if (!IsRle(*h) && !PlainDataComplete(*h)) return {};
  return h;
}

template <typename Sink>
bool DecodePixels(const View& v, const Header& h, const Sink& sink) {
  return IsRle(h) ? DecodeRle(v, h, sink) : DecodePlain(v, h, sink);
}

bool ReadFileBytes(const char* path, std::vector<uint8_t>* bytes) {
  if (path == nullptr) return false;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      bytes->resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  ok = ok && std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  std::fclose(f);
  return ok;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out) {
  if (out == nullptr) return false;
  const View v{data, size};
  std::unique_ptr<Header> h = ReadHeader(v);
  if (!h) return false;
  Bitmap image;
  try {
    image.pixels.assign(static_cast<size_t>(h->width) * h->height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  image.width = h->width;
  image.height = h->height;
  if (!DecodePixels(v, *h, ToBitmap{&image})) return false;
  *out = std::move(image);
  return true;
}

bool LoadBmpFile(const char* path, Bitmap* out) {
  std::vector<uint8_t> bytes;
  return ReadFileBytes(path, &bytes) && DecodeBmp(bytes.data(), bytes.size(), out);
}

std::unique_ptr<Surface> DecodeBmpToSurface(const uint8_t* data, size_t size,
                                            const vuPlatform::PixelFormat& format,
                                            bool systemMemory) {
  const View v{data, size};
  std::unique_ptr<Header> h = ReadHeader(v);
  if (!h) return {};
  std::unique_ptr<Surface> surface = CreateSurface(h->width, h->height, format, systemMemory);
  if (!surface) return {};
  ComponentTables tables;
  BuildComponentTables(format, &tables);
  if (!DecodePixels(v, *h, ToSurface{surface.get(), &tables})) return {};
  return surface;
}

std::unique_ptr<Surface> LoadBmpFileToSurface(const char* path,
                                              const vuPlatform::PixelFormat& format,
                                              bool systemMemory) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, &bytes)) return {};
  return DecodeBmpToSurface(bytes.data(), bytes.size(), format, systemMemory);
}

}  // namespace vuDraw
