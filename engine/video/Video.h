#pragma once
// What game code includes for movies.
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
