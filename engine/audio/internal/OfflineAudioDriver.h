#pragma once
// The offline audio driver: renders the mixer on the main thread, exactly as many frames as the
// simulated time asks for, so the audio clock moves with the frame loop and tests are deterministic.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/internal/AudioDriver.h"
#include "engine/audio/internal/MixerCore.h"
#include "engine/audio/internal/WavWriter.h"

namespace Engine {

class OfflineAudioDriver : public AudioDriver {
public:
    OfflineAudioDriver() = default;
    // Opened on mixer at once.
    explicit OfflineAudioDriver(MixerCore& mixer) { Open(mixer); }

    // Renders core from its clock on; the recording starts empty. Never fails.
    bool Open(MixerCore& core) override;
    void Close() override { _mixer = nullptr; }
    // The frame loop's audio step: commits the frame's commands, then renders dtSeconds of audio.
    void EndFrame(double dtSeconds) override;
    // Renders the frames that bring the clock to the simulated time advanced by dtSeconds.
    void RenderSeconds(double dtSeconds);
    // Renders exactly frames frames as one block boundary (commands apply at its first frame).
    void RenderFrames(int64_t frames);

    // Keeps every rendered stereo frame in memory (tests read it through recorded()).
    void SetRecording(bool record) { _recording = record; }
    const std::vector<float>& recorded() const { return _recorded; }
    void ClearRecording() { _recorded.clear(); }

    // Writes everything rendered from now on to a WAV file; false when it cannot be created.
    bool StartCapture(const std::string& path);
    void StopCapture();

private:
    MixerCore* _mixer = nullptr;
    double _simulatedSeconds = 0.0;
    int64_t _renderedFrames = 0;
    std::vector<float> _block;
    bool _recording = false;
    std::vector<float> _recorded;
    WavWriter _capture;
};

}  // namespace Engine
