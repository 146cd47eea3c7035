// PNG writer: signature, IHDR, one IDAT of stored deflate blocks, IEND. Every chunk carries its
// CRC-32 and the zlib stream its Adler-32, as every reader checks them.
#include "png.h"

#include <cstdint>

namespace art {
namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBE32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBE32(out, Crc32(typed));
}

// zlib header, stored blocks of at most 65535 bytes, Adler-32 of the raw bytes.
std::string Zlib(const std::string& raw) {
  std::string out("\x78\x01", 2);
  size_t pos = 0;
  do {
    const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    const bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(~n & 0xFF));
    out.push_back(static_cast<char>((~n >> 8) & 0xFF));
    out.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string EncodePngKeyed(const Image& image) {
  std::string header;
  PutBE32(header, static_cast<uint32_t>(image.width()));
  PutBE32(header, static_cast<uint32_t>(image.height()));
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string raw;
  for (int y = 0; y < image.height(); ++y) {
    raw.push_back(0);  // filter type: none
    for (int x = 0; x < image.width(); ++x) {
      const Rgb p = image.At(x, y);
      raw.push_back(static_cast<char>(p.r));
      raw.push_back(static_cast<char>(p.g));
      raw.push_back(static_cast<char>(p.b));
      raw.push_back(static_cast<char>(p.IsBlack() ? 0 : 255));
    }
  }
  std::string out("\x89PNG\r\n\x1a\n", 8);
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", Zlib(raw));
  Chunk(out, "IEND", std::string());
  return out;
}

}  // namespace art
