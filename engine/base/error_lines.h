// The English line written beside every error box (error_lines.cpp). Used by error.cpp only.
#pragma once
#include <string>

namespace vuSystem {

// The plain-words cause of one of the engine's fixed (CP932) messages; a message of the game's
// own comes back as it is, in UTF-8.
std::string EnglishCause(const char* message);
// Writes "vu: SOURCE: CAUSE" to standard error, and to DEBUG.TXT when that file exists.
void WriteErrorLine(const char* source, const std::string& cause);

}  // namespace vuSystem
