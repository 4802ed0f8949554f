#pragma once
// AnimationClip: curves over time bound to properties of an object and its children. A binding
// names the child by its path below the animated object ("" is the object itself, "Arm/Hand" a
// grandchild) and the property by name:
//   "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.x|y|z"   the transform
//   "active"                                                              the object's active flag (> 0.5 is on)
//   "color.r|g|b|a"                                                       a sprite renderer's or light's colour
//   "intensity"                                                           a light's intensity
//   "material.NAME", "material.NAME.r|g|b|a"                              a float or colour channel of the
//                                                                         renderer's property block
// Components of other kinds take part by implementing IAnimatable.
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Animatable.h"
#include "engine/content/ScriptableObject.h"

namespace Engine {

class GameObject;

struct AnimationEvent {
    // Seconds into the clip.
    float time = 0;
    std::string functionName;
    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("functionName", functionName);
    }
};

struct CurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
    template <class V>
    void Reflect(V& v) {
        v("path", path);
        v("property", property);
        v("curve", curve);
    }
};

// One animated value of one sample, before it is applied (blending works on these).
struct AnimatedValue {
    std::string path;
    std::string property;
    float value = 0;
};

// {"type": "Engine.AnimationClip", "name": "Show", "loop": false,
//  "curves": [{"path": "", "property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 0}, ...]}}]}
class AnimationClip : public ScriptableObject {
    ZE_OBJECT(AnimationClip, "Engine.AnimationClip", ScriptableObject)

public:
    // Seconds; 0 means "up to the last key of any curve".
    float duration = 0;
    float frameRate = 60;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("duration", duration);
        v("frameRate", frameRate);
        v("loop", loop);
        v("curves", curves);
        v("events", events);
    }

    // The events whose time playback passes going from one time to a later one (seconds, as the
    // state's time runs: unwrapped when looping). An event at 0 fires at the playback's start.
    void EventsBetween(float fromTime, float toTime, std::vector<const AnimationEvent*>& out) const;

    // A new clip owned by the asset store.
    static AnimationClip* Create(const std::string& name);
    // Adds or replaces the curve of one property.
    void SetCurve(const std::string& path, const std::string& property, const AnimationCurve& curve);
    // Seconds.
    float length() const;
    // The values at time (seconds, wrapped when the clip loops, else clamped).
    void Collect(float time, std::vector<AnimatedValue>& out) const;
    // Poses root (and its children) at time.
    void SampleAnimation(GameObject* root, float time) const;

    // Writes sampled values to root and its children; unknown paths and properties are skipped.
    static void Apply(GameObject* root, const std::vector<AnimatedValue>& values);
};

}  // namespace Engine
