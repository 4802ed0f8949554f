#pragma once
// What moves the mixer's clock: the offline driver renders on the frame loop, a device renders
// from its own thread. The audio runtime holds exactly one and re-points it when the mix is rebuilt.
namespace Engine {

class MixerCore;

class AudioDriver {
public:
    virtual ~AudioDriver() = default;

    // Feeds core from now on, opening the output the first time; once it returns, the core fed
    // before is no longer read. False (logged by the driver, in one line) when the output cannot open.
    // Game thread.
    virtual bool Open(MixerCore& core) = 0;
    // Stops feeding; once it returns, no core is read. Safe to call twice. Game thread.
    virtual void Close() = 0;
    // The frame's audio step: commits the frame's commands, then, offline, renders dtSeconds of audio.
    virtual void EndFrame(double dtSeconds) = 0;
};

}  // namespace Engine
