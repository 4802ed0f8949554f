#pragma once
// The platform services game code includes: haptics and the screen. SystemInfo lives with the
// application switches in engine/core/Application.h.
#include "engine/core/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
