// Face lookup through fontconfig. The engine's two standard faces ("標準明朝", "標準ゴシック")
// are the IPA Mincho and IPA Gothic families, with the generic serif and sans-serif families
// behind them where the IPA fonts are missing; other names go to fontconfig as they are.
#include "platform/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/font.h"
#include "platform/font_prepare.h"

namespace vuPlatform {
namespace fontfaces {
namespace {

struct Alias {
  const char* name;
  const char* family;
  const char* fallback;
};
const Alias kAliases[] = {
    {"標準明朝", "IPAMincho", "serif"},
    {"標準ゴシック", "IPAGothic", "sans-serif"},
};

bool unavailable = false;
bool reported = false;
std::vector<Choice> resolved;    // matches made so far: the sizes of a face share one
std::vector<FaceEntry> faceList;  // the installed families, once listed
bool listed = false;

const Choice* Known(const std::string& face, bool bold, bool italic, bool japanese) {
  for (const Choice& c : resolved)
    if (c.face == face && c.bold == bold && c.italic == italic && c.japanese == japanese) return &c;
  return nullptr;
}

bool InitConfig() {
  static bool ok = FcInit() == FcTrue;
  return ok;
}

void AddFamilies(FcPattern* pattern, const std::string& face) {
  for (const Alias& alias : kAliases) {
    if (face != alias.name) continue;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.family));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(alias.fallback));
    return;
  }
  if (!face.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
}

}  // namespace

bool Match(const std::string& face, bool bold, bool italic, bool japanese, ResolvedFace* out) {
  if (!InitConfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  AddFamilies(pattern, face);
  if (japanese) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* file = nullptr;
  FcBool outline = FcFalse;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetBool(match, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
  if (ok) {
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out->file = reinterpret_cast<const char*>(file);
    out->index = index;
  }
  FcPatternDestroy(match);
  return ok;
}

bool Resolve(const std::string& face, bool bold, bool italic, bool japanese, ResolvedFace* out) {
  if (unavailable) return false;
  TakeOverPreparedFonts();
  if (const Choice* known = Known(face, bold, italic, japanese)) {
    *out = known->result;
    return known->found;
  }
  Choice c;
  c.face = face;
  c.bold = bold;
  c.italic = italic;
  c.japanese = japanese;
  c.found = Match(face, bold, italic, japanese, &c.result);
  resolved.push_back(c);
  *out = c.result;
  return c.found;
}

void ReportNoFont(const std::string& face, const char* reason) {
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "vu: no usable font for \"%s\" (%s); text is not drawn\n", face.c_str(),
               reason);
}

std::vector<FaceEntry> ListFaces() {
  std::vector<FaceEntry> faces;
  if (!InitConfig()) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set == nullptr) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FcLangSet* langs = nullptr;
    bool japanese = FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    std::string name = reinterpret_cast<const char*>(family);
    auto same = std::find_if(faces.begin(), faces.end(),
                             [&](const FaceEntry& e) { return e.name == name; });
    if (same != faces.end()) {
      same->japanese = same->japanese || japanese;
      continue;
    }
    faces.push_back({name, japanese});
  }
  FcFontSetDestroy(set);
  std::sort(faces.begin(), faces.end(),
            [](const FaceEntry& a, const FaceEntry& b) { return a.name < b.name; });
  return faces;
}

std::vector<std::string> StandardFaces() {
  std::vector<std::string> names;
  for (const Alias& alias : kAliases) names.push_back(alias.name);
  return names;
}

void Adopt(bool wasListed, std::vector<FaceEntry> list, const std::vector<Choice>& choices) {
  if (!listed && wasListed) {
    faceList = std::move(list);
    listed = true;
  }
  for (const Choice& c : choices)
    if (Known(c.face, c.bold, c.italic, c.japanese) == nullptr) resolved.push_back(c);
}

bool Unavailable() { return unavailable; }
void ForgetResolved() { resolved.clear(); }

}  // namespace fontfaces

void SetFontsUnavailable(bool value) {
  fontfaces::unavailable = value;
  fontfaces::reported = false;
}

const std::vector<FaceEntry>& ListFontFaces() {
  static const std::vector<FaceEntry> none;
  if (fontfaces::unavailable) return none;
  TakeOverPreparedFonts();
  if (!fontfaces::listed && fontfaces::InitConfig()) {
    fontfaces::faceList = fontfaces::ListFaces();
    fontfaces::listed = true;
  }
  return fontfaces::faceList;
}

}  // namespace vuPlatform

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration files, once per process. Its
// frames have no frame pointers, so the recorded stack ends inside the library: the leak
// checker is told to pass over blocks fontconfig allocated, and reports every other leak.
// (A program has one such list: another one belongs here, not beside it.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The list is known: its use is not reported at each exit, so standard error holds only what
// the program itself says (tests count its lines).
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
