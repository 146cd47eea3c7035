// A header in a room of the drawing layer belongs to that layer: reaching into sound is refused.
#pragma once
#include "sound/mixer.h"
