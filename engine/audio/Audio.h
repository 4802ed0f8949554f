#pragma once
// The audio module as game code sees it, and the one audio header game code includes: clips,
// sources, the listener, mixers with their groups and snapshots, the audio clock and the level
// conversions. What only the module and its drivers use lives in engine/audio/internal/.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
