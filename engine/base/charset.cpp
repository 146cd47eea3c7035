// The text encodings a game meets: its own texts and the engine's are CP932, what it reads at
// run time is usually UTF-8. The conversions are the platform's (iconv).
#include "platform/charset.h"

#include "base/system.h"

namespace vuSystem {

std::string Utf8ToCp932(const char* utf8) { return vuPlatform::Utf8ToCp932(utf8); }
std::string Cp932ToUtf8(const char* cp932) { return vuPlatform::Cp932ToUtf8(cp932); }

}  // namespace vuSystem
