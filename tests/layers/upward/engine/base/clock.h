// A base header that reaches up into the drawing layer: the layer check must refuse it.
#pragma once
#include "draw/screen.h"
