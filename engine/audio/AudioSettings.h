#pragma once
// The audio output's clock and format, as game code reads them.
#include "engine/audio/AudioRuntime.h"

namespace Engine {

class AudioSettings {
public:
    // Seconds of audio mixed since the audio system started: the clock scheduled sounds use.
    static double dspTime() { return AudioRuntime::dspTime(); }
    static int outputSampleRate() { return AudioRuntime::sampleRate(); }
};

}  // namespace Engine
