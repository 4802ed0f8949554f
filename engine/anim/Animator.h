#pragma once
// Animator: a state machine of animation clips. A controller asset lists the parameters, the
// states (each playing a clip) and the transitions between them (on triggers, bools, numbers or
// at an exit time); the animator plays it on its object, advanced once per frame after the
// behaviours' Update. Play and CrossFade jump to a state by name. Tests read the trigger and
// state histories.
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> motion;
    float speed = 1;
    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("motion", motion);
        v("speed", speed);
    }
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    template <class V>
    void Reflect(V& v) {
        v("mode", mode);
        v("parameter", parameter);
        v("threshold", threshold);
    }
};

struct AnimatorTransition {
    // The state it leaves; empty (or "Any State") for a transition from every state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state at which the transition may fire.
    float exitTime = 1;
    // Cross-fade length in seconds.
    float duration = 0;
    template <class V>
    void Reflect(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
    }
};

// {"type": "Engine.AnimatorController", "parameters": [{"name": "Show", "type": 9}],
//  "states": [{"name": "Hidden", "motion": "anim/Hidden.asset.json"}, ...], "defaultState": "Hidden",
//  "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"mode": 1, "parameter": "Show"}], "duration": 0.25}]}
class AnimatorController : public ScriptableObject {
    ZE_OBJECT(AnimatorController, "Engine.AnimatorController", ScriptableObject)

public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Empty: the first state.
    std::string defaultState;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("parameters", parameters);
        v("states", states);
        v("transitions", transitions);
        v("defaultState", defaultState);
    }

    static AnimatorController* Create(const std::string& name);
    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* FindState(int hash) const;
    const AnimatorControllerParameter* FindParameter(const std::string& name) const;
    AnimatorState* AddState(const std::string& name, AnimationClip* motion);
    void AddParameter(const std::string& name, AnimatorControllerParameterType type);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
};

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    // Seconds of the state's clip.
    float length = 0;
    // Laps of the clip played: 0.5 is half-way through the first; counts on past 1 for looping clips.
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return stateName == name; }
};

class Animator : public Behaviour {
    ZE_OBJECT(Animator, "Engine.Animator", Behaviour)

public:
    Ref<AnimatorController> runtimeAnimatorController;
    // Playback speed of every state; 0 holds the pose.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("runtimeAnimatorController", runtimeAnimatorController);
        v("speed", speed);
        v("updateMode", updateMode);
        v("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
    }

    static int StringToHash(const std::string& name);

    // Jumps to a state. With the default normalizedTime a state that is already playing goes on;
    // any other time (0 = the start) restarts it there. Unknown states are refused with a warning.
    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    // Blends into a state over a share of the current state's length (0: at once).
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    // Blends into a state over seconds.
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // Whether a trigger is set and not yet consumed by a transition.
    bool IsTriggerSet(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int = 0) const { return _fadeDuration > 0; }
    bool HasState(int layer, int stateNameHash) const;
    const std::string& currentStateName() const { return _state; }
    // Back to the default state at its start, parameters at their defaults.
    void Rebind();

    // Advances by dt seconds (scaled by speed), fires transitions and poses the object. The frame
    // loop calls it once per frame; tests may call it directly.
    void Advance(float dt);

    // Every SetTrigger, in order; every state entered (by Play, CrossFade or a transition).
    const std::vector<std::string>& triggerHistory() const { return _triggerHistory; }
    const std::vector<std::string>& stateHistory() const { return _stateHistory; }
    void ClearHistory();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParamValue {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    AnimatorController* controller() const { return runtimeAnimatorController.get(); }
    const AnimatorState* CurrentState() const;
    // Tells the components of this object the event's function name.
    void SendEvent(const std::string& functionName);
    bool Enter(const std::string& stateName, float startSeconds, float fadeSeconds, bool restartSame, const char* caller);
    void EnsureStarted();
    void ResetParameters();
    bool ConditionsHold(const AnimatorTransition& t, std::vector<std::string>& usedTriggers) const;
    void CheckTransitions();
    void WarnUnknownParameter(const std::string& name, const char* caller) const;
    void Pose();

    std::unordered_map<std::string, ParamValue> _params;
    std::string _state;
    float _stateTime = 0;
    std::string _prevState;
    float _prevTime = 0;
    float _fadeDuration = 0;
    float _fadeElapsed = 0;
    bool _started = false;
    std::vector<std::string> _triggerHistory;
    std::vector<std::string> _stateHistory;
};

}  // namespace Engine
