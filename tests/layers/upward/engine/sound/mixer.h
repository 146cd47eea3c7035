// A sound header that only looks down: allowed.
#pragma once
#include "base/clock.h"
