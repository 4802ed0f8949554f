#pragma once
// Timelines: authored sequences of tracks over time. An animation track plays clips on its bound
// object, an activation track switches its bound object on while one of its clips runs, a signal
// track calls named methods on its bound object at marker times. PlayableDirector plays one.
// Tracks are plain records inside the asset, so a run-time copy (Instantiate) is a deep copy
// whose clips can be replaced without touching the authored timeline.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"

namespace Engine {

// Receives a signal track's markers: method is the marker's method name ("OutroDone").
class ISignalReceiver {
public:
    virtual ~ISignalReceiver() = default;
    virtual void OnSignal(const std::string& method) = 0;
};

enum class TrackType { Animation = 0, Activation = 1, Signal = 2 };
enum class ActivationPostPlayback { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 0;
    // Seconds into the animation clip at which this timeline clip begins.
    double clipIn = 0;
    double timeScale = 1;
    // The clip an animation track plays; unused on other tracks.
    Ref<AnimationClip> animationClip;

    template <class V>
    void Reflect(V& v) {
        v("displayName", displayName);
        v("start", start);
        v("duration", duration);
        v("clipIn", clipIn);
        v("timeScale", timeScale);
        v("animationClip", animationClip);
    }
    double end() const { return start + duration; }
};

struct SignalMarker {
    double time = 0;
    // The method the receivers are asked to run.
    std::string method;
    // Kept for content; every marker passed since the last evaluation fires, so a jump forward
    // (SetTime then Evaluate) fires the markers it skips.
    bool retroactive = false;
    // Fire only once in the director's life, also across loops.
    bool emitOnce = false;

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("method", method);
        v("retroactive", retroactive);
        v("emitOnce", emitOnce);
    }
};

struct TrackAsset {
    std::string name;
    TrackType type = TrackType::Animation;
    bool muted = false;
    std::vector<TimelineClip> clips;
    std::vector<SignalMarker> markers;
    ActivationPostPlayback postPlaybackState = ActivationPostPlayback::LeaveAsIs;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("type", type);
        v("muted", muted);
        v("clips", clips);
        v("markers", markers);
        v("postPlaybackState", postPlaybackState);
    }
    bool isAnimationTrack() const { return type == TrackType::Animation; }
};

// {"type": "Engine.TimelineAsset", "tracks": [{"name": "Camera", "type": 0, "clips": [{"start": 0,
//  "duration": 2, "animationClip": "anim/Zoom.asset.json"}]}, {"name": "Signals", "type": 2,
//  "markers": [{"time": 4, "method": "OutroDone"}]}]}
class TimelineAsset : public ScriptableObject {
    ZE_OBJECT(TimelineAsset, "Engine.TimelineAsset", ScriptableObject)

public:
    std::vector<TrackAsset> tracks;
    // Seconds; 0 means "to the end of the last clip or marker".
    double fixedDuration = 0;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("tracks", tracks);
        v("fixedDuration", fixedDuration);
    }

    static TimelineAsset* Create(const std::string& name);
    double duration() const;
    // Every track that produces output, in order (all of them: there are no group tracks).
    std::vector<TrackAsset*> GetOutputTracks();
    int outputTrackCount() const { return static_cast<int>(tracks.size()); }
    // Null when index is out of range.
    TrackAsset* GetOutputTrack(int index);
    TrackAsset* FindTrack(const std::string& trackName);
    TrackAsset& AddTrack(const std::string& trackName, TrackType type);
};

}  // namespace Engine
