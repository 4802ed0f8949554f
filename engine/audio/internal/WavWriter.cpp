/*
 * Wraps one libsndfile handle that Open creates and Close releases; a null handle means closed,
 * which makes Write return false and Close do nothing.
 */
#include "engine/audio/internal/WavWriter.h"

#include <sndfile.h>

#include "engine/core/Debug.h"

namespace Engine {
namespace {
constexpr LogTag kCapture{"Audio capture"};
}  // namespace


WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    // Ends any earlier file first, so a failed Open leaves the writer closed rather than still on
    // the old file.
    Close();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        Debug::LogWarning(kCapture, "cannot write \"" + path + "\": " + sf_strerror(nullptr));
        return false;
    }
    _file = file;
    _channels = channels;
    _frames = 0;
    return true;
}

bool WavWriter::Write(const float* interleaved, int64_t frames) {
    if (!_file) return false;
    const sf_count_t written = sf_writef_float(static_cast<SNDFILE*>(_file), interleaved, frames);
    // A short write still adds the frames that were written. A frame spans all channels: 480
    // stereo frames are 960 floats.
    _frames += written;
    return written == frames;
}

void WavWriter::Close() {
    if (!_file) return;
    sf_close(static_cast<SNDFILE*>(_file));
    _file = nullptr;
}

}  // namespace Engine
