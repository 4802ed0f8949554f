#pragma once
// PlayableDirector: plays a timeline on the objects bound to its tracks. It advances once per
// frame after the behaviours' Update (unless its time is driven by hand), or evaluates at a time
// set from code. A signal marker fires once when evaluation passes its time, whether by playing
// or by SetTime and Evaluate; Stop, a loop of the timeline and a rewind while not playing arm the
// markers again.
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Engine {

enum class PlayState { Paused = 0, Playing = 1 };
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class DirectorUpdateMode { DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3 };

struct TimelineBinding {
    // The track's name.
    std::string track;
    // A game object, or a component standing for its object.
    Ref<Object> target;
    template <class V>
    void Reflect(V& v) {
        v("track", track);
        v("target", target);
    }
};

class PlayableDirector : public Behaviour {
    ZE_OBJECT(PlayableDirector, "Engine.PlayableDirector", Behaviour)

public:
    std::vector<TimelineBinding> bindings;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("playableAsset", _asset);
        v("bindings", bindings);
        v("playOnAwake", playOnAwake);
        v("extrapolationMode", extrapolationMode);
        v("timeUpdateMode", timeUpdateMode);
        v("initialTime", initialTime);
    }

    TimelineAsset* playableAsset() const { return _asset.get(); }
    // Takes another timeline; its markers start armed. Playback state and time stay.
    void SetPlayableAsset(TimelineAsset* asset);
    // Binds a track (by name) to a game object or a component's object; null unbinds.
    void SetGenericBinding(const std::string& trackName, Object* target);
    void SetGenericBinding(const TrackAsset* track, Object* target);
    // The object bound to a track; null when unbound.
    GameObject* GetGenericBinding(const std::string& trackName) const;

    // Starts playing from the current time; resumes when paused; nothing while playing.
    void Play();
    void Play(TimelineAsset* asset) {
        SetPlayableAsset(asset);
        Play();
    }
    // Ends playback: time back to 0, markers armed, activation tracks' post-playback states
    // applied, stopped raised (when it was playing or paused).
    void Stop();
    void Pause();
    void Resume();
    PlayState state() const { return _state; }
    bool isPlaying() const { return _state == PlayState::Playing && _active; }

    double time() const { return _time; }
    // Moves the playhead; nothing is evaluated until Evaluate or the next frame.
    void SetTime(double t);
    // Poses the bound objects at the current time and fires the markers passed since the last
    // evaluation.
    void Evaluate();
    double duration() const;

    // Raised by Stop and by the end of a timeline that does not hold or loop.
    Event<PlayableDirector*> stopped;
    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    // Every marker fired, with its method name (tests and tools).
    Event<const std::string&> signalEmitted;

    // The frame loop's step: advances a playing director by dt seconds.
    void Advance(double dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    GameObject* Bound(const TrackAsset& track) const;
    void EvaluateAt(double t);
    void FireMarkers(double t);
    void ApplyPostPlayback();

    Ref<TimelineAsset> _asset;
    PlayState _state = PlayState::Paused;
    // True between Play and Stop (paused included); false when stopped.
    bool _active = false;
    double _time = 0;
    double _lastEvaluated = -std::numeric_limits<double>::infinity();
    std::set<std::pair<int, int>> _fired;
    std::set<std::pair<int, int>> _firedForever;
    bool _registered = false;
};

}  // namespace Engine
