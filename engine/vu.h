// The public face of the vu engine: everything a game calls.
#pragma once
#include "draw/draw.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "system/system.h"
