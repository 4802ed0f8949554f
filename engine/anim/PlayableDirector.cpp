/*
 * Moves a playhead through a timeline and applies it to the bound objects: activation tracks
 * switch them on and off, animation tracks pose them, signal tracks call receivers. The frame step
 * walks a shared registry, filled in OnEnable, and passes a delta to each playing director not in
 * manual mode. Advance settles what happens at the end and calls EvaluateAt, which fires markers
 * last. _fired, _firedForever and _lastEvaluated together decide which markers may still fire, so
 * rewinds and restarts must keep them in step.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/internal/AnimModule.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

ZE_REGISTER(PlayableDirector)

namespace {
// Lower than every finite marker time, so after a reset even a marker at time 0 counts as newly
// passed.
constexpr double kNever = -std::numeric_limits<double>::infinity();

struct DirectorRegistry {
    std::vector<Ref<PlayableDirector>> active;
};
DirectorRegistry& Reg() {
    static DirectorRegistry r;
    return r;
}

void AdvanceDirectors() {
    // Advancing runs receivers and listeners that may enable or destroy directors and so change
    // the list; the copy keeps this loop valid.
    auto snapshot = Reg().active;
    for (auto& ref : snapshot) {
        PlayableDirector* d = ref.get();
        if (!d || !d->isActiveAndEnabled() || !d->isPlaying()) continue;
        if (d->timeUpdateMode == DirectorUpdateMode::Manual) continue;
        d->Advance(d->timeUpdateMode == DirectorUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime());
    }
}
}  // namespace

void StartDirectors() {
    FrameSteps::Bind(FrameStep::Directors, &AdvanceDirectors);
    Runtime::AddResetHook([] { Reg().active.clear(); });
}

void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
    _asset = Ref<TimelineAsset>(asset);
    // Both sets hold track and marker indices, which mean nothing in another timeline. Only here
    // are emit-once markers forgotten.
    _fired.clear();
    _firedForever.clear();
    _lastEvaluated = kNever;
}

void PlayableDirector::SetGenericBinding(const std::string& trackName, Object* target) {
    for (auto& b : bindings)
        if (b.track == trackName) {
            // A null target keeps the entry, and the lookup then returns null.
            b.target = Ref<Object>(target);
            return;
        }
    bindings.push_back({trackName, Ref<Object>(target)});
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* target) {
    if (track) SetGenericBinding(track->name, target);
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& trackName) const {
    for (auto& b : bindings)
        if (b.track == trackName) {
            Object* o = b.target.get();
            if (auto* go = dynamic_cast<GameObject*>(o)) return go;
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
            return nullptr;
        }
    return nullptr;
}

GameObject* PlayableDirector::Bound(const TrackAsset& track) const { return GetGenericBinding(track.name); }

void PlayableDirector::Play() {
    if (_active && _state == PlayState::Playing) return;
    // Only a start from the stopped state goes to initialTime and arms the markers; a paused
    // director carries on where it was. Nothing is posed until the next evaluation.
    if (!_active) {
        _active = true;
        _time = std::max(0.0, initialTime);
        _lastEvaluated = kNever;
        _fired.clear();
    }
    _state = PlayState::Playing;
    played.Invoke(this);
}

void PlayableDirector::Pause() {
    if (!_active || _state == PlayState::Paused) return;
    _state = PlayState::Paused;
    paused.Invoke(this);
}

void PlayableDirector::Resume() {
    if (_active) _state = PlayState::Playing;
}

void PlayableDirector::Stop() {
    // The reset below also runs on a director already stopped, but post-playback states and the
    // stopped event are for one that was playing or paused.
    bool wasActive = _active;
    _active = false;
    _state = PlayState::Paused;
    _time = 0;
    _lastEvaluated = kNever;
    _fired.clear();
    if (!wasActive) return;
    ApplyPostPlayback();
    stopped.Invoke(this);
}

void PlayableDirector::ApplyPostPlayback() {
    TimelineAsset* a = _asset.get();
    if (!a) return;
    for (auto& track : a->tracks) {
        if (track.type != TrackType::Activation || track.muted) continue;
        GameObject* go = Bound(track);
        if (!go) continue;
        if (track.postPlaybackState == ActivationPostPlayback::Active) go->SetActive(true);
        if (track.postPlaybackState == ActivationPostPlayback::Inactive) go->SetActive(false);
    }
}

void PlayableDirector::SetTime(double t) {
    if (t < 0) t = 0;
    // A rewind while not playing is a scrub: markers after the new time may fire again. While
    // playing, time driven from outside jitters back and forth and must not repeat markers.
    if (!isPlaying() && t < _lastEvaluated) {
        // With markers at 1 and 2 fired and time 3 evaluated, SetTime(1.5) forgets only the marker
        // at 2 and lowers _lastEvaluated to 1.5, so evaluating at 3 again fires that one alone.
        std::erase_if(_fired, [&](const std::pair<int, int>& key) {
            TimelineAsset* a = _asset.get();
            if (!a || key.first >= static_cast<int>(a->tracks.size())) return true;
            auto& markers = a->tracks[static_cast<size_t>(key.first)].markers;
            return key.second >= static_cast<int>(markers.size()) || markers[static_cast<size_t>(key.second)].time > t;
        });
        _lastEvaluated = t;
    }
    _time = t;
}

double PlayableDirector::duration() const {
    TimelineAsset* a = _asset.get();
    return a ? a->duration() : 0.0;
}

void PlayableDirector::Evaluate() { EvaluateAt(_time); }

void PlayableDirector::FireMarkers(double t) {
    TimelineAsset* a = _asset.get();
    if (!a) return;
    struct Pending {
        double time;
        int track, marker;
    };
    // Collected first and sorted by time, since tracks are walked one by one; equal times keep
    // track order, then marker order.
    std::vector<Pending> due;
    for (int ti = 0; ti < static_cast<int>(a->tracks.size()); ++ti) {
        const TrackAsset& track = a->tracks[static_cast<size_t>(ti)];
        if (track.type != TrackType::Signal || track.muted) continue;
        for (int mi = 0; mi < static_cast<int>(track.markers.size()); ++mi) {
            const SignalMarker& m = track.markers[static_cast<size_t>(mi)];
            std::pair<int, int> key{ti, mi};
            if (_fired.count(key) || (m.emitOnce && _firedForever.count(key))) continue;
            // Passed since the last evaluation (everything up to t after Play, Stop or a loop).
            if (m.time > t || m.time <= _lastEvaluated) continue;
            due.push_back({m.time, ti, mi});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& x, const Pending& y) { return x.time < y.time; });
    for (auto& p : due) {
        // Recorded before the calls, so a receiver that evaluates this director again does not
        // repeat the marker being delivered.
        _fired.insert({p.track, p.marker});
        _firedForever.insert({p.track, p.marker});
        const TrackAsset& track = a->tracks[static_cast<size_t>(p.track)];
        std::string method = track.markers[static_cast<size_t>(p.marker)].method;
        GameObject* target = Bound(track);
        if (!target) target = gameObject();
        signalEmitted.Invoke(method);
        for (ISignalReceiver* r : target->GetComponents<ISignalReceiver>()) {
            try {
                r->OnSignal(method);
            } catch (const std::exception& e) {
                Debug::LogException(e, this);
            }
        }
        // A receiver may have replaced or destroyed the timeline.
        if (_asset.get() != a) return;
    }
}

void PlayableDirector::EvaluateAt(double t) {
    TimelineAsset* a = _asset.get();
    if (!a) return;
    for (auto& track : a->tracks) {
        if (track.muted) continue;
        GameObject* go = Bound(track);
        if (!go) continue;
        if (track.type == TrackType::Activation) {
            // The end is exclusive: a clip from 1 to 3 is on at 1 and off at 3. Without clips the
            // object is kept off.
            bool on = std::any_of(track.clips.begin(), track.clips.end(),
                                  [&](const TimelineClip& c) { return t >= c.start && t < c.end(); });
            if (go->activeSelf() != on) go->SetActive(on);
        } else if (track.type == TrackType::Animation) {
            // The latest clip that has begun; past its end it holds its last pose.
            const TimelineClip* current = nullptr;
            for (auto& c : track.clips)
                if (c.start <= t && (!current || c.start >= current->start)) current = &c;
            if (!current) continue;
            AnimationClip* clip = current->animationClip.get();
            if (!clip) continue;
            // With start 2, duration 3, clipIn 0.5 and timeScale 2, time 4 samples the clip at 0.5
            // + 2 * 2 = 4.5; from time 5 on it stays at 6.5.
            double local = std::min(t - current->start, current->duration);
            clip->SampleAnimation(go, static_cast<float>(current->clipIn + local * current->timeScale));
        }
    }
    FireMarkers(t);
    // Keeps the furthest time reached, so when a playing director's time slips back, markers
    // already passed stay quiet.
    _lastEvaluated = std::max(_lastEvaluated, t);
}

void PlayableDirector::Advance(double dt) {
    if (!isPlaying()) return;
    TimelineAsset* a = _asset.get();
    double end = a ? a->duration() : 0.0;
    double next = _time + dt;
    // Without a timeline the time just runs on. An empty one has length 0 and so is at its end on
    // the first step.
    if (next < end || !a) {
        _time = next;
        EvaluateAt(_time);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            _time = end;
            EvaluateAt(_time);
            break;
        case DirectorWrapMode::Loop: {
            // Finishes the lap first so that markers near the end are not lost. With length 2,
            // time 1.9 and a step of 0.3, it evaluates at 2, arms the markers, then evaluates at
            // 0.2.
            EvaluateAt(end);
            _fired.clear();
            _lastEvaluated = kNever;
            _time = end > 0 ? std::fmod(next, end) : 0.0;
            EvaluateAt(_time);
            break;
        }
        case DirectorWrapMode::None:
            _time = end;
            // Must come before Stop, which sets the time to 0, so that the last poses and markers
            // are still applied.
            EvaluateAt(end);
            Stop();
            break;
    }
}

void PlayableDirector::OnEnable() {
    // Disabling leaves the entry in the registry, where the frame step skips it; a second entry
    // would advance the director twice per frame.
    if (!_registered) {
        Reg().active.emplace_back(this);
        _registered = true;
    }
    if (playOnAwake && _asset.get()) Play();
}

void PlayableDirector::OnDisable() {
    Stop();
}

void PlayableDirector::OnDestroy() {
    std::erase_if(Reg().active, [this](const Ref<PlayableDirector>& r) { return r.raw() == this || !r.get(); });
    _registered = false;
}

}  // namespace Engine
