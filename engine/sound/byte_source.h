// Bytes read at an offset, from a file (piece by piece, never whole) or from memory: what the
// WAVE and sound-pack readers walk, so the same walk serves files and the fuzz targets.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vuSound {

class Source {
 public:
  virtual ~Source() = default;
  // The bytes [offset, offset + bytes); false when they are not all there.
  virtual bool Read(uint64_t offset, void* out, size_t bytes) = 0;
  uint64_t size = 0;
};

class MemorySource : public Source {
 public:
  MemorySource(const uint8_t* bytes, size_t n) : bytes_(bytes) { size = bytes ? n : 0; }
  bool Read(uint64_t offset, void* out, size_t bytes) override {
    if (offset > size || bytes > size - offset) return false;
    if (bytes > 0) std::memcpy(out, bytes_ + offset, bytes);
    return true;
  }

 private:
  const uint8_t* bytes_;
};

class FileSource : public Source {
 public:
  explicit FileSource(const char* path) : file_(path ? std::fopen(path, "rb") : nullptr) {
    // A folder opens for reading here, but it is no file to read.
    struct stat info;
    if (file_ != nullptr && (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode))) {
      std::fclose(file_);
      file_ = nullptr;
    }
    if (file_ == nullptr || fseeko(file_, 0, SEEK_END) != 0) return;
    off_t end = ftello(file_);
    size = end > 0 ? static_cast<uint64_t>(end) : 0;
  }
  ~FileSource() override {
    if (file_) std::fclose(file_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  bool ok() const { return file_ != nullptr; }
  bool Read(uint64_t offset, void* out, size_t bytes) override {
    if (offset > size || bytes > size - offset) return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, bytes, file_) == bytes;
  }

 private:
  FILE* file_;
};

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace vuSound
