// A room may use its own layer's core and the layers below it: allowed.
#pragma once
#include "draw/screen.h"
#include "base/clock.h"
