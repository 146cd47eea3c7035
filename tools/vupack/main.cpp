// vupack: builds, lists, extracts and checks the engine's image packs and sound packs from the
// command line, for a programmer preparing a game's data. This file reads the command line; the
// kinds of pack (images.cpp, sounds.cpp) do the work.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vupack.h"

namespace vupack {
namespace {

// The function-local static is built on the first call, so a kind that registers itself from
// another file during static initialization finds a ready vector, whatever order the files are
// initialized in. A plain global here could be pushed to before its constructor ran.
std::vector<Kind>& Kinds() {
  static std::vector<Kind> kinds;
  return kinds;
}

// The match is exact, case included. The pointer leads into the vector itself, so it holds only
// while no further kind is added; registration at namespace scope finishes that before Run starts.
const Kind* FindKind(const std::string& name) {
  for (const Kind& k : Kinds())
    if (name == k.name) return &k;
  return nullptr;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: vupack KIND create PACK FOLDER\n"
               "       vupack [KIND] list PACK\n"
               "       vupack [KIND] extract PACK NAME OUT\n"
               "       vupack [KIND] verify PACK\n"
               "\n"
               "Builds and inspects the pack files a game made with the vu engine reads.\n"
               "\n"
               "Kinds:\n");
  for (const Kind& k : Kinds()) std::fprintf(out, "  %-8s %s\n", k.name, k.summary);
  std::fprintf(out,
               "\n"
               "Commands:\n"
               "  create   write PACK anew from the files of FOLDER, in the order of their names\n"
               "  list     one line per entry: name, size or format and duration, offset\n"
               "  extract  write the entry NAME (any case) to the file OUT\n"
               "  verify   walk every entry; exit 1 at the first damaged one\n"
               "Without a KIND, list, extract and verify find it from the pack's first entry.\n"
               "\n"
               "Options:\n"
               "  -h, --help  show this text and exit\n"
               "\n"
               "Exit status: 0 done, 1 a file could not be read, written or is damaged, 2 bad usage.\n");
}

// Returns the status so that Run can report and leave in one statement. `what` is used only during
// the call, which lets callers pass the c_str() of a temporary string.
int BadUse(const char* what) {
  std::fprintf(stderr, "vupack: %s\nTry 'vupack --help' for more information.\n", what);
  return kBadUse;
}

// "an image pack" or "a sound pack", for messages.
const char* PackPhrase(const Kind& k) {
  // Every kind not named "images" is called a sound pack, so a third kind needs its own case here.
  return std::strcmp(k.name, "images") == 0 ? "an image pack" : "a sound pack";
}

// The command's word count after the command itself.
int ArgumentsOf(const std::string& command) {
  if (command == "create") return 2;
  if (command == "list" || command == "verify") return 1;
  if (command == "extract") return 3;
  return -1;
}

}  // namespace

// The result exists so that VUPACK_KIND can call this as the initializer of a static constant.
bool AddKind(const Kind& kind) {
  Kinds().push_back(kind);
  return true;
}

void PrintCreated(const std::string& pack, int entries) {
  std::printf("%s: %d %s\n", pack.c_str(), entries, entries == 1 ? "entry" : "entries");
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is looked for in every position before anything else is checked, so it wins even over an
  // otherwise wrong command line.
  for (const std::string& a : args)
    if (a == "-h" || a == "--help") {
      PrintUsage(stdout);
      return kOk;
    }
  if (args.empty()) return BadUse("no command given");
  if (args[0].size() > 1 && args[0][0] == '-') return BadUse(("unknown option " + args[0]).c_str());

  const Kind* kind = FindKind(args[0]);
  // With the kind removed, args[0] is the command in both forms: "sounds extract P N O" leaves
  // four words, and 4 - 1 matches the 3 that extract wants.
  if (kind) args.erase(args.begin());
  if (args.empty()) return BadUse("no command given");
  const std::string command = args[0];
  const int want = ArgumentsOf(command);
  if (want < 0) return BadUse(("unknown command '" + command + "'").c_str());
  // The exact count is what makes the indexing of args[1] to args[3] below valid.
  if (static_cast<int>(args.size()) - 1 != want)
    return BadUse(("'" + command + "' takes " + std::to_string(want) +
                   (want == 1 ? " argument" : " arguments"))
                      .c_str());

  if (!kind) {
    if (command == "create") return BadUse("'create' needs a kind: images or sounds");
    // `recognises` answers only true or false, so a file that cannot be opened is caught here,
    // while errno still tells why.
    std::FILE* probe = std::fopen(args[1].c_str(), "rb");
    if (!probe) {
      std::fprintf(stderr, "vupack: cannot open %s: %s\n", args[1].c_str(), std::strerror(errno));
      return kBadFile;
    }
    std::fclose(probe);
    for (const Kind& k : Kinds())
      if (k.recognises(args[1])) {
        kind = &k;
        break;
      }
    if (!kind) {
      std::fprintf(stderr, "vupack: %s is neither an image pack nor a sound pack\n", args[1].c_str());
      return kBadFile;
    }
  }

  // A pack of the other kind is named as such, rather than reported as damaged.
  if (command != "create" && !kind->recognises(args[1]))
    for (const Kind& k : Kinds())
      if (&k != kind && k.recognises(args[1])) {
        std::fprintf(stderr, "vupack: %s is %s, not %s; try 'vupack %s %s ...'\n", args[1].c_str(),
                     PackPhrase(k), PackPhrase(*kind), k.name, command.c_str());
        return kBadFile;
      }

  if (command == "create") return kind->create(args[1], args[2]);
  if (command == "list") return kind->list(args[1]);
  if (command == "extract") return kind->extract(args[1], args[2], args[3]);
  // ArgumentsOf has already turned away unknown commands, so only verify is left.
  return kind->verify(args[1]);
}

}  // namespace vupack

int main(int argc, char** argv) { return vupack::Run(argc, argv); }
