// Joysticks: none are read yet, so start-up finds none.
#include "base/system.h"

namespace vuSystem {

int InitJoystick() { return 0; }

}  // namespace vuSystem
