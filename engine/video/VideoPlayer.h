#pragma once
// VideoPlayer: plays a VideoClip on frame time. Prepare readies the clip and reports it in a later
// frame (as a real decoder would); Play starts once prepared (preparing first when needed); the
// end of the clip is reported when its length is reached, after which a non-looping player
// stops at the last frame with time at the length.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClip.h"

namespace Engine {

enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };

class VideoPlayer : public Behaviour {
    ZE_OBJECT(VideoPlayer, "Engine.VideoPlayer", Behaviour)

public:
    Ref<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1.0f;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    Ref<RenderTexture> targetTexture;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("clip", clip);
        v("playOnAwake", playOnAwake);
        v("isLooping", isLooping);
        v("playbackSpeed", playbackSpeed);
        v("renderMode", renderMode);
        v("targetTexture", targetTexture);
    }

    // Readies the clip; prepareCompleted follows in a later frame. Without a clip: a warning.
    void Prepare();
    bool isPrepared() const { return _prepared; }
    // Plays from the current time; prepares first when needed. isPlaying is true from this call.
    void Play();
    void Pause();
    // Stops, rewinds to 0 and drops the prepared state.
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }

    // Seconds into the clip.
    double time() const { return _time; }
    void SetTime(double t);
    // The clip's length in seconds; 0 without a clip.
    double length() const;
    long frame() const;
    unsigned long frameCount() const;
    // The image now shown (the clip's frame at time); empty when none.
    const std::string& currentFrameImage() const;
    // What the player draws into: the target texture when set.
    Texture* texture() const { return targetTexture.get(); }

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> started;
    Event<VideoPlayer*> loopPointReached;

    // The frame loop's step: completes a pending prepare, advances time by dt.
    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _preparing = false;
    bool _prepared = false;
    bool _playing = false;
    bool _paused = false;
    // Prepare was asked in this frame: it completes from the next frame on.
    int _prepareFrame = -1;
    bool _startedSent = false;
    double _time = 0;
    bool _registered = false;
};

}  // namespace Engine
