// The vuSystem state record and its start-up defaults.
#include "base/system.h"

namespace vuSystem {

State state;

void ResetState() { state = State{}; }

}  // namespace vuSystem
