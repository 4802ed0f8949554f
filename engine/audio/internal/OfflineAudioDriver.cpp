/*
 * Renders mixer blocks on request and adds each one to an in-memory recording, a capture file, or
 * both, as switched on. EndFrame commits and goes through RenderSeconds, which turns time into a
 * frame count for RenderFrames; without a mixer from Open these calls do nothing.
 */
#include "engine/audio/internal/OfflineAudioDriver.h"

#include <cmath>

namespace Engine {

bool OfflineAudioDriver::Open(MixerCore& core) {
    _mixer = &core;
    // Starting from the mixer's own count lets one that has already rendered carry on from there.
    _renderedFrames = core.mixedFrames();
    _simulatedSeconds = double(_renderedFrames) / core.sampleRate();
    _recorded.clear();
    return true;
}

void OfflineAudioDriver::EndFrame(double dtSeconds) {
    if (!_mixer) return;
    _mixer->Commit();
    RenderSeconds(dtSeconds);
}

void OfflineAudioDriver::RenderSeconds(double dtSeconds) {
    // The negated comparison turns NaN away along with zero and negative steps.
    if (!_mixer || !(dtSeconds > 0.0)) return;
    // Frames follow the summed time, not each frame's rounding, so the clock never drifts.
    _simulatedSeconds += dtSeconds;
    const int64_t target = int64_t(std::llround(_simulatedSeconds * _mixer->sampleRate()));
    RenderFrames(target - _renderedFrames);
}

void OfflineAudioDriver::RenderFrames(int64_t frames) {
    if (!_mixer || frames <= 0) return;
    _block.resize(size_t(frames) * 2);
    _mixer->thread_Render(_block.data(), int(frames));
    _renderedFrames += frames;
    _simulatedSeconds = std::max(_simulatedSeconds, double(_renderedFrames) / _mixer->sampleRate());
    if (_recording) _recorded.insert(_recorded.end(), _block.begin(), _block.end());
    if (_capture.isOpen()) _capture.Write(_block.data(), frames);
}

bool OfflineAudioDriver::StartCapture(const std::string& path) {
    return _mixer && _capture.Open(path, _mixer->sampleRate(), 2);
}

void OfflineAudioDriver::StopCapture() { _capture.Close(); }

}  // namespace Engine
