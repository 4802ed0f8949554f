/*
 * Runs a state machine that plays clips: each frame moves the current state's clock, sends the
 * events it passed, tests transitions and writes the pose. Enabled animators sit in one shared
 * list, which the Animators frame step walks. Play, the cross-fades and the transitions all meet
 * in Enter, while EnsureStarted fills in default parameters and the default state before first
 * use. States are remembered by name and looked up again when needed, so no pointer into the
 * controller is kept between frames.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/anim/internal/AnimModule.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

ZE_REGISTER(AnimatorController)
ZE_REGISTER(Animator)

namespace {
// Animators advance together after the behaviours' Update, in the order they were enabled.
struct AnimatorRegistry {
    std::vector<Ref<Animator>> active;
};
AnimatorRegistry& Reg() {
    static AnimatorRegistry r;
    return r;
}

void AdvanceAnimators() {
    // Works on a copy because Advance calls event receivers, which may enable or disable animators
    // and so change the list mid-loop. One disabled during the pass is skipped by the check below;
    // one enabled during it first advances next frame.
    auto snapshot = Reg().active;
    for (auto& a : snapshot)
        if (Animator* anim = a.get())
            if (anim->isActiveAndEnabled())
                anim->Advance(anim->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                   : Time::deltaTime());
}

// A missing state or a state without a clip counts as length 0, which callers must test before
// dividing by it.
float ClipLength(const AnimatorState* s) {
    AnimationClip* c = s ? s->motion.get() : nullptr;
    return c ? c->length() : 0.0f;
}
bool IsAny(const std::string& from) { return from.empty() || from == "Any State"; }
}  // namespace

void StartAnimators() {
    FrameSteps::Bind(FrameStep::Animators, &AdvanceAnimators);
    // The list is static, so without this hook entries would outlive an engine reset.
    Runtime::AddResetHook([] { Reg().active.clear(); });
}

AnimatorController* AnimatorController::Create(const std::string& name) {
    auto c = std::make_unique<AnimatorController>();
    c->SetName(name);
    return static_cast<AnimatorController*>(Assets::Adopt(std::move(c)));
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// Hashes each name on each call. If two names share a hash, the first in the list wins.
const AnimatorState* AnimatorController::FindState(int hash) const {
    for (auto& s : states)
        if (Animator::StringToHash(s.name) == hash) return &s;
    return nullptr;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorState* AnimatorController::AddState(const std::string& name, AnimationClip* motion) {
    states.push_back({name, Ref<AnimationClip>(motion), 1.0f});
    // Points into the vector, so adding another state may move the storage and leave this pointer
    // dangling.
    return &states.back();
}

void AnimatorController::AddParameter(const std::string& name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    parameters.push_back(p);
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    transitions.push_back(t);
    // As with AddState, the reference holds only until the next transition is added.
    return transitions.back();
}

int Animator::StringToHash(const std::string& name) {
    // 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps by definition, and bytes
    // are read as unsigned char so values above 127 do not sign-extend. The cast can make the
    // result negative.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

void Animator::OnEnable() {
    auto& reg = Reg();
    reg.active.emplace_back(this);
}

void Animator::OnDisable() {
    auto& reg = Reg();
    // Besides its own entry, this sweeps out entries whose animator no longer resolves.
    std::erase_if(reg.active, [this](const Ref<Animator>& r) { return r.raw() == this || !r.get(); });
    // Clearing _started along with the state makes the next Advance after enabling begin again
    // from the default state and default parameters.
    if (!keepAnimatorStateOnDisable) {
        _state.clear();
        _prevState.clear();
        _stateTime = _prevTime = _fadeDuration = _fadeElapsed = 0;
        _started = false;
        _params.clear();
    }
}

// Empties the map first, so values under names the controller does not declare are dropped too.
void Animator::ResetParameters() {
    _params.clear();
    if (AnimatorController* c = controller())
        for (auto& p : c->parameters) {
            ParamValue v;
            v.type = p.type;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.defaultBool;
            _params[p.name] = v;
        }
}

void Animator::EnsureStarted() {
    if (_started) return;
    _started = true;
    // Parameters set before the first frame survive; the rest take their defaults.
    auto kept = _params;
    ResetParameters();
    // ResetParameters has just emptied the map, hence the copy. A float with default 1 that was
    // set to 3 before the start is 3 again after this loop.
    for (auto& [name, value] : kept) _params[name] = value;
    AnimatorController* c = controller();
    if (!c || !_state.empty() || c->states.empty()) return;
    // An empty or unknown default name falls back to the first state; the list is known not to be
    // empty here.
    const AnimatorState* def = c->defaultState.empty() ? &c->states.front() : c->FindState(c->defaultState);
    if (!def) def = &c->states.front();
    _state = def->name;
    _stateTime = 0;
    _stateHistory.push_back(_state);
}

// Unlike a first start, values set earlier are cleared before EnsureStarted runs, so none survive.
// The default state is entered at once instead of on the next frame.
void Animator::Rebind() {
    _state.clear();
    _prevState.clear();
    _stateTime = _prevTime = _fadeDuration = _fadeElapsed = 0;
    _started = false;
    _params.clear();
    EnsureStarted();
}

const AnimatorState* Animator::CurrentState() const {
    AnimatorController* c = controller();
    return c ? c->FindState(_state) : nullptr;
}

// The common path for changing state. It answers false, with nothing changed, when there is no
// controller or no such state. With restartSame false, asking for the current state succeeds and
// leaves its clock running.
bool Animator::Enter(const std::string& stateName, float startSeconds, float fadeSeconds, bool restartSame,
                     const char* caller) {
    AnimatorController* c = controller();
    ZE_RETURN_V_IF(!c, false, Warning, LogTag{caller}, "the animator on " + name() + " has no controller", this);
    ZE_RETURN_V_IF(!c->FindState(stateName), false, Warning, LogTag{caller},
                   "the animator on " + name() + " has no state \"" + stateName + "\"", this);
    // Must come before the state is compared or set: on a fresh animator the default state is
    // entered first and recorded in the history ahead of the requested one.
    EnsureStarted();
    if (!restartSame && stateName == _state) return true;
    // The state being left keeps its own clock so that Pose can blend from it. A fade begun during
    // another replaces it: the blend then starts from the current state and the older one is
    // dropped.
    if (fadeSeconds > 0 && !_state.empty()) {
        _prevState = _state;
        _prevTime = _stateTime;
        _fadeDuration = fadeSeconds;
        _fadeElapsed = 0;
    } else {
        _prevState.clear();
        _fadeDuration = _fadeElapsed = 0;
    }
    _state = stateName;
    _stateTime = std::max(0.0f, startSeconds);
    _stateHistory.push_back(stateName);
    return true;
}

void Animator::Play(const std::string& stateName, int, float normalizedTime) {
    // Negative infinity asks to keep the state running if it is already current, and to start it
    // at 0 otherwise. It is replaced before the multiplication, as infinity times a zero length
    // would be NaN. Other values are a share of the clip: 0.5 of a 2 second clip starts at 1
    // second.
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    AnimatorController* c = controller();
    float len = c ? ClipLength(c->FindState(stateName)) : 0.0f;
    Enter(stateName, keep ? 0.0f : normalizedTime * len, 0, !keep, "Animator.Play");
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    AnimatorController* c = controller();
    const AnimatorState* s = c ? c->FindState(stateNameHash) : nullptr;
    ZE_RETURN_IF(!s, Warning, LogTag{"Animator.Play"},
                 "the animator on " + name() + " has no state with hash " + std::to_string(stateNameHash), this);
    Play(s->name, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int,
                         float normalizedTimeOffset) {
    AnimatorController* c = controller();
    // The fade is a share of the current clip and the offset a share of the target's: 0.25 with a
    // 2 second current clip fades for 0.5 seconds. Without a current clip the fade is 0 and the
    // switch is immediate.
    float fromLen = ClipLength(CurrentState());
    float toLen = c ? ClipLength(c->FindState(stateName)) : 0.0f;
    Enter(stateName, normalizedTimeOffset * toLen, normalizedTransitionDuration * fromLen, true, "Animator.CrossFade");
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int,
                                    float fixedTimeOffset) {
    Enter(stateName, fixedTimeOffset, fixedTransitionDuration, true, "Animator.CrossFadeInFixedTime");
}

// Warns without blocking: the setters store the value whether or not the controller declares the
// name.
void Animator::WarnUnknownParameter(const std::string& param, const char* caller) const {
    if (AnimatorController* c = controller())
        if (!c->FindParameter(param))
            Debug::LogWarning(LogTag{caller}, "the animator on " + name() + " has no parameter \"" + param + "\"",
                              this);
}

// Recorded before the check, so unknown names reach the history as well. The trigger stays set
// until a transition uses it or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& param) {
    _triggerHistory.push_back(param);
    WarnUnknownParameter(param, "Animator.SetTrigger");
    ParamValue& v = _params[param];
    v.type = AnimatorControllerParameterType::Trigger;
    v.b = true;
}

void Animator::ResetTrigger(const std::string& param) {
    // Looks up with find because operator[] would create an entry for an unknown name.
    auto it = _params.find(param);
    if (it != _params.end()) it->second.b = false;
}

bool Animator::IsTriggerSet(const std::string& param) const {
    auto it = _params.find(param);
    return it != _params.end() && it->second.type == AnimatorControllerParameterType::Trigger && it->second.b;
}

void Animator::SetBool(const std::string& param, bool value) {
    WarnUnknownParameter(param, "Animator.SetBool");
    ParamValue& v = _params[param];
    v.type = AnimatorControllerParameterType::Bool;
    v.b = value;
}
bool Animator::GetBool(const std::string& param) const {
    auto it = _params.find(param);
    return it != _params.end() && it->second.b;
}
void Animator::SetFloat(const std::string& param, float value) {
    WarnUnknownParameter(param, "Animator.SetFloat");
    ParamValue& v = _params[param];
    v.type = AnimatorControllerParameterType::Float;
    v.f = value;
}
// Like the other getters, reads the map alone, so a controller default shows up once EnsureStarted
// has copied it; until then a name that was not set answers 0.
float Animator::GetFloat(const std::string& param) const {
    auto it = _params.find(param);
    return it == _params.end() ? 0.0f : it->second.f;
}
void Animator::SetInteger(const std::string& param, int value) {
    WarnUnknownParameter(param, "Animator.SetInteger");
    ParamValue& v = _params[param];
    v.type = AnimatorControllerParameterType::Int;
    v.i = value;
}
int Animator::GetInteger(const std::string& param) const {
    auto it = _params.find(param);
    return it == _params.end() ? 0 : it->second.i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    const AnimatorState* s = CurrentState();
    if (!s) return info;
    info.name = s->name;
    info.shortNameHash = StringToHash(s->name);
    info.length = ClipLength(s);
    // A looping clip counts laps, so 5 seconds into a 2 second clip reads 2.5, while a clip that
    // does not loop stops at 1. During a fade this describes the state being entered.
    info.normalizedTime = info.length > 0 ? _stateTime / info.length : 0.0f;
    AnimationClip* clip = s->motion.get();
    info.loop = clip && clip->loop;
    if (!info.loop) info.normalizedTime = std::min(info.normalizedTime, 1.0f);
    info.speed = s->speed;
    return info;
}

bool Animator::HasState(int, int stateNameHash) const {
    AnimatorController* c = controller();
    return c && c->FindState(stateNameHash);
}

// All conditions must hold, so an empty list passes. Triggers are reported and not cleared here
// because a later condition may still fail; after a false answer the caller must ignore the list.
bool Animator::ConditionsHold(const AnimatorTransition& t, std::vector<std::string>& usedTriggers) const {
    for (auto& cond : t.conditions) {
        auto it = _params.find(cond.parameter);
        ParamValue v = it == _params.end() ? ParamValue{} : it->second;
        bool isTrigger = v.type == AnimatorControllerParameterType::Trigger;
        // The controller's declaration decides what counts as a trigger, over the type left by the
        // last setter.
        if (AnimatorController* c = controller())
            if (auto* p = c->FindParameter(cond.parameter)) isTrigger = p->type == AnimatorControllerParameterType::Trigger;
        float number = v.type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > cond.threshold; break;
            case AnimatorConditionMode::Less: ok = number < cond.threshold; break;
            case AnimatorConditionMode::Equals: ok = number == cond.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = number != cond.threshold; break;
        }
        if (!ok) return false;
        if (isTrigger && cond.mode == AnimatorConditionMode::If) usedTriggers.push_back(cond.parameter);
    }
    return true;
}

void Animator::CheckTransitions() {
    AnimatorController* c = controller();
    // A running fade holds back transitions, so a trigger set meanwhile stays set until the fade
    // ends. Play and CrossFade do not pass through here and can still interrupt it.
    if (!c || _state.empty() || _fadeDuration > 0) return;
    float len = ClipLength(CurrentState());
    // A state without a clip length counts as finished, so an exit time up to 1 is met at once.
    // The value is not wrapped: a looping state in its second lap is already past an exit time of
    // 0.75.
    float normalized = len > 0 ? _stateTime / len : 1.0f;
    for (auto& t : c->transitions) {
        bool fromAny = IsAny(t.from);
        if (!fromAny && t.from != _state) continue;
        // Without this, a bool that stays true would restart the target state again and again.
        if (fromAny && t.to == _state) continue;
        if (t.conditions.empty() && !t.hasExitTime) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        std::vector<std::string> used;
        if (!ConditionsHold(t, used)) continue;
        // Triggers are spent by the transition that is taken; rejected ones leave them set. List
        // order is the priority, and one transition at most is taken per call.
        for (auto& name : used) _params[name].b = false;
        // The state being left shows the pose it reached this frame (its last one at an exit time).
        Pose();
        Enter(t.to, 0, t.duration, true, "Animator");
        return;
    }
}

void Animator::SendEvent(const std::string& functionName) {
    GameObject* go = gameObject();
    // Receivers are gathered before any is called, since a handler may add or remove components.
    // Each ref is resolved again just before its call, so one destroyed by an earlier handler is
    // skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<IAnimationEventReceiver*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.get())
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c)) receiver->OnAnimationEvent(functionName);
}

void Animator::Advance(float dt) {
    EnsureStarted();
    const AnimatorState* s = CurrentState();
    float step = dt * speed;
    const float before = _stateTime;
    _stateTime += step * (s ? s->speed : 1.0f);
    if (AnimationClip* clip = s ? s->motion.get() : nullptr) {
        std::vector<const AnimationEvent*> passed;
        // Backward or paused playback passes no events, because EventsBetween needs a later end
        // time. Events go out before CheckTransitions, so a parameter set by a handler can cause a
        // transition in the same frame.
        clip->EventsBetween(before, _stateTime, passed);
        // Names are copied first: a receiver may change the state or the clip.
        std::vector<std::string> names;
        for (const AnimationEvent* e : passed) names.push_back(e->functionName);
        for (const std::string& name : names) SendEvent(name);
    }
    if (_fadeDuration > 0) {
        AnimatorController* c = controller();
        const AnimatorState* prev = c ? c->FindState(_prevState) : nullptr;
        _prevTime += step * (prev ? prev->speed : 1.0f);
        // The absolute step lets a fade finish when speed is negative; a speed of 0 freezes it.
        // State speeds do not affect it: a 0.25 second fade with steps of 0.1 ends on the third.
        _fadeElapsed += std::fabs(step);
        if (_fadeElapsed >= _fadeDuration) {
            // A zero duration is the mark for "no fade" that CheckTransitions and Pose test.
            _fadeDuration = _fadeElapsed = 0;
            _prevState.clear();
        }
    }
    // Both calls look the state up afresh, as a receiver may have changed it since s was read.
    CheckTransitions();
    Pose();
}

void Animator::Pose() {
    AnimatorController* c = controller();
    const AnimatorState* s = CurrentState();
    AnimationClip* clip = s ? s->motion.get() : nullptr;
    // A state without a clip writes nothing, so the objects keep the values they last had.
    if (!c || !clip) return;
    std::vector<AnimatedValue> values;
    clip->Collect(_stateTime, values);
    const AnimatorState* prev = _fadeDuration > 0 ? c->FindState(_prevState) : nullptr;
    AnimationClip* prevClip = prev ? prev->motion.get() : nullptr;
    if (prevClip) {
        // Properties both clips drive blend by the fade's progress; the rest follow the new state.
        float w = _fadeDuration > 0 ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
        std::vector<AnimatedValue> old;
        prevClip->Collect(_prevTime, old);
        std::map<std::pair<std::string, std::string>, float> from;
        for (auto& v : old) from[{v.path, v.property}] = v.value;
        for (auto& v : values) {
            auto it = from.find({v.path, v.property});
            // At w = 0.25 an old value of 2 and a new one of 6 give 3. The active flag is not
            // blended, so it follows the new clip from the first frame of the fade.
            if (it != from.end() && v.property != "active") v.value = it->second + (v.value - it->second) * w;
        }
    }
    AnimationClip::Apply(gameObject(), values);
}

void Animator::ClearHistory() {
    // Disabling and Rebind leave both histories alone, so they span restarts until this call.
    _triggerHistory.clear();
    _stateHistory.clear();
}

}  // namespace Engine
