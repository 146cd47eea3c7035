// A drawing header that reaches across into sound: refused too.
#pragma once
#include "base/clock.h"
#include "sound/mixer.h"
