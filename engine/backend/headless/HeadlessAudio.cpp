/*
 * Drives the mixer given at construction by simulated time: EndFrame commits, RenderSeconds turns
 * the step into whole frames, and RenderFrames renders them and feeds the recording and the
 * capture. Calling RenderSeconds directly renders without the commit.
 */
#include "engine/backend/headless/HeadlessAudio.h"

#include <cmath>

namespace Engine {

HeadlessAudio::HeadlessAudio(MixerCore& mixer) : _mixer(mixer), _renderedFrames(mixer.mixedFrames()) {
    _simulatedSeconds = double(_renderedFrames) / mixer.sampleRate();
}

void HeadlessAudio::EndFrame(double dtSeconds) {
    _mixer.Commit();
    RenderSeconds(dtSeconds);
}

void HeadlessAudio::RenderSeconds(double dtSeconds) {
    if (dtSeconds <= 0.0) return;
    // Frames follow the summed time, not each frame's rounding, so the clock never drifts.
    _simulatedSeconds += dtSeconds;
    const int64_t target = int64_t(std::llround(_simulatedSeconds * _mixer.sampleRate()));
    RenderFrames(target - _renderedFrames);
}

void HeadlessAudio::RenderFrames(int64_t frames) {
    if (frames <= 0) return;
    _block.resize(size_t(frames) * 2);
    _mixer.thread_Render(_block.data(), int(frames));
    _renderedFrames += frames;
    // After a direct call the time catches up: 4800 frames at 48000 Hz from zero make it 0.1 s, so
    // RenderSeconds(0.1) then renders 4800 more, not none.
    _simulatedSeconds = std::max(_simulatedSeconds, double(_renderedFrames) / _mixer.sampleRate());
    if (_recording) _recorded.insert(_recorded.end(), _block.begin(), _block.end());
    if (_capture.isOpen()) _capture.Write(_block.data(), frames);
}

bool HeadlessAudio::StartCapture(const std::string& path) { return _capture.Open(path, _mixer.sampleRate(), 2); }

void HeadlessAudio::StopCapture() { _capture.Close(); }

}  // namespace Engine
