#pragma once
// Writes float PCM to a WAV file through libsndfile: the capture of the mixed output.
#include <cstdint>
#include <string>

namespace Engine {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // 32-bit float WAV; false (logged as a warning) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, int channels);
    // Appends interleaved frames; false when not open or the write failed.
    bool Write(const float* interleaved, int64_t frames);
    void Close();
    bool isOpen() const { return _file != nullptr; }
    int64_t framesWritten() const { return _frames; }

private:
    void* _file = nullptr;
    int _channels = 0;
    int64_t _frames = 0;
};

}  // namespace Engine
