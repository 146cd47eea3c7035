// Finding font files: fontconfig matches a family name (with the engine's standard face names
// mapped to the IPA faces) and lists the families installed. Used by font.cpp only.
#pragma once
#include <string>

namespace vuPlatform::fontfaces {

struct ResolvedFace {
  std::string file;
  int index = 0;
};

// The best outline face for the request; false when fontconfig has none.
bool Resolve(const std::string& face, bool bold, bool italic, bool japanese, ResolvedFace* out);

// One line on standard error, the first time only: why text will not be drawn.
void ReportNoFont(const std::string& face, const char* reason);

bool Unavailable();
void ForgetResolved();

}  // namespace vuPlatform::fontfaces
