// The public face of the vu engine: everything a game calls.
#pragma once
#include "app/app.h"
#include "base/system.h"
#include "draw/draw.h"
#include "platform/keys.h"
#include "sound/sound.h"
