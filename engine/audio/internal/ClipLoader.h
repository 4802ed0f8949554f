#pragma once
// Clips from files (WAV, FLAC, OGG and whatever else libsndfile reads) and clips made in code.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClipData.h"

namespace Engine {

class ClipLoader {
public:
    // What a file's header says, in the form a clip keeps it: the file's name without folder and
    // extension, and at most two channels.
    struct Header {
        std::string name;
        int64_t frames = 0;
        int channels = 0;
        int frequency = 0;
    };
    // Reads only the header; nothing (logged as Load does) when the file would not load.
    static std::optional<Header> ReadHeader(const std::string& path);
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
