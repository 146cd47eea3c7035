// vupack: the command-line pack tool. Each kind of pack (image packs, sound packs) lives in a file of
// its own and adds itself to the tool with VUPACK_KIND; main.cpp reads the command line and hands the
// command to the kind it names, or to the kind whose shape the pack file has.
#pragma once

#include <string>

namespace vupack {

// Exit statuses, the same for every command.
constexpr int kOk = 0;       // done
constexpr int kBadFile = 1;  // a pack, folder or picture/sound that cannot be read, written or is damaged
constexpr int kBadUse = 2;   // a command line the tool does not understand

// One kind of pack. Each command prints its own results on standard output and its own messages,
// beginning with "vupack: ", on standard error, and returns an exit status.
struct Kind {
  const char* name;     // the word on the command line: "images" or "sounds"
  const char* summary;  // one line for --help
  // Writes a new pack from every file of the folder the kind converts (an existing pack is replaced).
  int (*create)(const std::string& pack, const std::string& folder);
  // One line per entry: name, size or format and duration, offset of the entry in the file.
  int (*list)(const std::string& pack);
  // Writes the named entry (names compared in upper case) as a standalone file (a BMP or a WAVE).
  int (*extract)(const std::string& pack, const std::string& name, const std::string& out);
  // Walks every entry; a damaged one is reported with its offset and gives kBadFile.
  int (*verify)(const std::string& pack);
  // True when the file's first entry has this kind's shape; asked when the command names no kind.
  bool (*recognises)(const std::string& pack);
};

// Adds a kind; used through VUPACK_KIND at namespace scope.
bool AddKind(const Kind& kind);

// The line every create prints when its pack is written: "PACK: N entries".
void PrintCreated(const std::string& pack, int entries);

}  // namespace vupack

#define VUPACK_CONCAT2(a, b) a##b
#define VUPACK_CONCAT(a, b) VUPACK_CONCAT2(a, b)
#define VUPACK_KIND(kind) \
  static const bool VUPACK_CONCAT(vupackKind, __LINE__) [[maybe_unused]] = vupack::AddKind(kind)
