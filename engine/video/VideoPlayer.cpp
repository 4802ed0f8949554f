/*
 * Plays movies as a clock: the frame's video step moves each enabled player's time forward, and
 * the image to show is looked up from that time. Play prepares the clip when needed, preparation
 * completes in a later frame, and only then does time run. Events therefore come as prepared,
 * started, then end or loop point. Disabling a player stops and rewinds it, but it stays in the
 * registry until it is destroyed.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/video/internal/VideoModule.h"

namespace Engine {

ZE_REGISTER(VideoPlayer)

namespace {
struct VideoRegistry {
    std::vector<Ref<VideoPlayer>> players;
};
VideoRegistry& Reg() {
    static VideoRegistry r;
    return r;
}

// Video runs on the unscaled clock: a paused game does not freeze a movie.
void AdvancePlayers() {
    // Works on a copy because event handlers can enable or destroy players, which changes the list
    // during the loop.
    auto snapshot = Reg().players;
    for (auto& ref : snapshot)
        if (VideoPlayer* p = ref.get())
            if (p->isActiveAndEnabled()) p->Advance(Time::unscaledDeltaTime());
}
// currentFrameImage returns a reference, so the empty result needs storage that outlives the call.
const std::string kNoImage;
}  // namespace

void StartVideoModule() {
    FrameSteps::Bind(FrameStep::Video, &AdvancePlayers);
    Runtime::AddResetHook([] { Reg().players.clear(); });
}

void VideoPlayer::Prepare() {
    ZE_RETURN_IF(!clip.get(), Warning, LogTag{"VideoPlayer.Prepare"}, name() + " has no clip to prepare", this);
    if (_prepared || _preparing) return;
    _preparing = true;
    // Advance waits for a later frame than this one, so a listener added right after Prepare still
    // hears prepareCompleted.
    _prepareFrame = Time::frameCount();
}

void VideoPlayer::Play() {
    ZE_RETURN_IF(!clip.get(), Warning, LogTag{"VideoPlayer.Play"}, name() + " has no clip to play", this);
    _paused = false;
    if (_playing) return;
    _playing = true;
    // Resuming after Pause keeps the time and the preparation but raises started again.
    _startedSent = false;
    if (!_prepared) Prepare();
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    // Dropping _prepared makes the next Play go through preparation again.
    _playing = _paused = _preparing = _prepared = false;
    _startedSent = false;
    _time = 0;
}

// The inner max keeps the upper bound at or above 0, as std::clamp requires; without a clip the
// time becomes 0.
void VideoPlayer::SetTime(double t) { _time = std::clamp(t, 0.0, std::max(0.0, length())); }

double VideoPlayer::length() const {
    VideoClip* c = clip.get();
    return c ? c->length() : 0.0;
}

long VideoPlayer::frame() const {
    VideoClip* c = clip.get();
    if (!c || c->frameRate <= 0) return -1;
    // The small addition absorbs floating-point error: 0.29 s at 100 frames per second multiplies
    // to just under 29 and must still read as 29.
    return static_cast<long>(std::floor(_time * c->frameRate + 1e-9));
}

unsigned long VideoPlayer::frameCount() const {
    VideoClip* c = clip.get();
    return c ? c->frameCount() : 0;
}

const std::string& VideoPlayer::currentFrameImage() const {
    VideoClip* c = clip.get();
    return c ? c->FrameAt(_time) : kNoImage;
}

void VideoPlayer::Advance(double dt) {
    if (_preparing && Time::frameCount() > _prepareFrame) {
        _preparing = false;
        _prepared = true;
        prepareCompleted.Invoke(this);
        // A handler may have stopped or replaced the clip.
        return;
    }
    if (!_playing || !_prepared) return;
    if (!_startedSent) {
        _startedSent = true;
        started.Invoke(this);
        // A started handler may pause or stop the player, and then its time must not move.
        if (!_playing) return;
    }
    double len = length();
    _time += dt * playbackSpeed;
    if (RenderTexture* t = targetTexture.get()) t->NoteWrite();
    if (_time < len) return;
    if (isLooping && len > 0) {
        // Keeps the overshoot so loops do not drift: 10.3 s in a 10 s clip continues at 0.3.
        _time = std::fmod(_time, len);
    } else {
        // Time rests at the end, which keeps the last image up. A looping clip of zero length also
        // ends here, as fmod by zero would give NaN.
        _time = len;
        _playing = false;
    }
    loopPointReached.Invoke(this);
}

void VideoPlayer::OnEnable() {
    if (!_registered) {
        Reg().players.emplace_back(this);
        _registered = true;
    }
    // Runs at every enable, and since OnDisable rewinds, playback starts from the beginning.
    if (playOnAwake && clip.get()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
    // Entries that no longer resolve are swept out in the same pass.
    std::erase_if(Reg().players, [this](const Ref<VideoPlayer>& r) { return r.raw() == this || !r.get(); });
    _registered = false;
}

}  // namespace Engine
