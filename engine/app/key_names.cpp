// Key and controller-button names for the runner's script: a name as a script writes it to its
// virtual-key code or button number.
#include "app/runner.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/keys.h"
#include "platform/platform.h"

namespace vuSystem {
using namespace vuPlatform;

// Turns script names into numeric input codes with two independent lookups, one for keyboard keys
// and one for controller buttons. Each tries its own fixed table first, with exact, case-sensitive
// matching, and then falls back to a plain number that must fill the whole name and lie in range.
// Both return -1 for null, empty or unknown names, and neither prints anything, so wording the
// error is left to the caller.
int VirtualKeyFromName(const char* name) {
  static const struct {
    const char* name;
    int code;
  } named[] = {
      {"LEFT", kVkLeft},     {"RIGHT", kVkRight},     {"UP", kVkUp},
      {"DOWN", kVkDown},     {"ESCAPE", kVkEscape},   {"ESC", kVkEscape},
      {"RETURN", kVkReturn}, {"ENTER", kVkReturn},    {"SPACE", kVkSpace},
      {"SHIFT", kVkShift},   {"CONTROL", kVkControl}, {"CTRL", kVkControl},
      {"ALT", kVkMenu},      {"MENU", kVkMenu},       {"TAB", kVkTab},
      {"BACK", kVkBack},     {"LBUTTON", kVkLButton}, {"RBUTTON", kVkRButton},
  };
  if (name == nullptr || *name == '\0') return -1;
  for (const auto& n : named)
    if (std::strcmp(n.name, name) == 0) return n.code;
  // A lone capital or digit stands for its own character code, so "5" gives 53, the code of the
  // character, and not key code 5; "05" passes this test by and gives 5.
  if (name[1] == '\0' && (std::isupper(static_cast<unsigned char>(name[0])) ||
                          std::isdigit(static_cast<unsigned char>(name[0]))))
    return name[0];
  // The whole name is read: "F2x" or "12junk" names no key rather than F2 or 12.
  char* end = nullptr;
  // A bare "F" has already returned as the letter, so only F with a digit gets here: "F5" gives
  // kVkF1 + 4, while "F0" and "F25" give -1.
  if (name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    long n = std::strtol(name + 1, &end, 10);
    return *end == '\0' && n >= 1 && n <= 24 ? kVkF1 + static_cast<int>(n) - 1 : -1;
  }
  if (!std::isdigit(static_cast<unsigned char>(name[0]))) return -1;
  long code = std::strtol(name, &end, 10);
  if (*end == '\0' && code > 0 && code < 256) return static_cast<int>(code);
  return -1;
}

int JoystickButtonFromName(const char* name) {
  static const struct {
    const char* name;
    int button;
  } named[] = {
      {"A", kPadA},       {"B", kPadB},         {"X", kPadX},     {"Y", kPadY},
      {"BACK", kPadBack}, {"START", kPadStart}, {"UP", kPadUp},   {"DOWN", kPadDown},
      {"LEFT", kPadLeft}, {"RIGHT", kPadRight}, {"GUIDE", kPadGuide},
  };
  if (name == nullptr || *name == '\0') return -1;
  for (const auto& n : named)
    if (std::strcmp(n.name, name) == 0) return n.button;
  char* end = nullptr;
  // No table name starts with a digit, so button numbers cannot clash with names; they count from
  // 1, and "0" is refused.
  long button = std::strtol(name, &end, 10);
  if (*end == '\0' && button >= 1 && button <= kJoystickButtonCount) return static_cast<int>(button);
  return -1;
}

}  // namespace vuSystem
