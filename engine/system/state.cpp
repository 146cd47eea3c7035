// The vuSystem state record and its start-up defaults.
#include "system/system.h"

namespace vuSystem {

State state;

void ResetState() { state = State{}; }

}  // namespace vuSystem
