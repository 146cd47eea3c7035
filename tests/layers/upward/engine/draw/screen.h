// A drawing header that reaches across into sound: refused too; and the core of the layer sees
// a room only through its state header.
#pragma once
#include "base/clock.h"
#include "sound/mixer.h"
#include "draw/blend/blend_state.h"
#include "draw/blend/blend.h"
