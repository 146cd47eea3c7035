// Finding font files: fontconfig matches a family name (with the engine's standard face names
// mapped to the IPA faces) and lists the families installed. Used by font.cpp only.
#pragma once
#include <string>
#include <vector>

#include "platform/font.h"

namespace vuPlatform::fontfaces {

struct ResolvedFace {
  std::string file;
  int index = 0;
};

// One match of a face name and style, kept: fontconfig matching is slow, sizes share a match.
struct Choice {
  std::string face;
  bool bold = false;
  bool italic = false;
  bool japanese = false;
  bool found = false;
  ResolvedFace result;
};

// The best outline face for the request; false when fontconfig has none.
bool Resolve(const std::string& face, bool bold, bool italic, bool japanese, ResolvedFace* out);

// What Resolve and ListFontFaces ask fontconfig, without keeping anything: safe on another
// thread while the rest of the engine starts.
bool Match(const std::string& face, bool bold, bool italic, bool japanese, ResolvedFace* out);
std::vector<FaceEntry> ListFaces();
// The engine's standard faces (UTF-8 names) that text most likely asks for first.
std::vector<std::string> StandardFaces();
// Keeps matches and a face list made by Match and ListFaces elsewhere, as if asked here.
void Adopt(bool listed, std::vector<FaceEntry> list, const std::vector<Choice>& choices);

// One line on standard error, the first time only: why text will not be drawn.
void ReportNoFont(const std::string& face, const char* reason);

bool Unavailable();
void ForgetResolved();

}  // namespace vuPlatform::fontfaces
