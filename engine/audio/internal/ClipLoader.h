#pragma once
// Clips from files (WAV, FLAC, OGG and whatever else libsndfile reads) and clips made in code.
#include <string>
#include <vector>

#include "engine/audio/AudioClipData.h"

namespace Engine {

class ClipLoader {
public:
    // Decodes a whole file; files with more than two channels keep the first two. Returns null and
    // logs a warning when the file is missing or unreadable.
    static std::shared_ptr<AudioClipData> Load(const std::string& path);
    // A clip from interleaved samples; frames = samples.size() / channels.
    static std::shared_ptr<AudioClipData> FromSamples(std::string name, const std::vector<float>& interleaved, int channels,
                                                      int frequency);
    // A mono sine of amplitude 1, for tests and placeholders.
    static std::shared_ptr<AudioClipData> Sine(std::string name, float frequencyHz, double seconds, int sampleRate);
};

}  // namespace Engine
