/*
 * Samples curves and writes the results to an object and its children. Sampling and writing are
 * separate steps joined by a list of path, property and value: Collect wraps or clamps the time
 * and evaluates the curves, then Apply resolves each path and routes the value by its property
 * name. The split lets a caller blend two lists before applying one. EventsBetween works on
 * unwrapped time and counts the laps itself.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <memory>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

ZE_REGISTER(AnimationClip)

namespace {
// 0..3 for a ".x/.r" .. ".w/.a" suffix, -1 otherwise; base gets the part before the suffix.
int Channel(const std::string& property, std::string& base) {
    // Exactly one letter may follow the last dot: "color.g" has its dot at 5 and size 7, giving
    // channel 1 and base "color". On -1 base is left untouched.
    auto dot = property.rfind('.');
    if (dot == std::string::npos || dot + 2 != property.size()) return -1;
    char c = property[dot + 1];
    int ch = -1;
    switch (c) {
        case 'x': case 'r': ch = 0; break;
        case 'y': case 'g': ch = 1; break;
        case 'z': case 'b': ch = 2; break;
        case 'w': case 'a': ch = 3; break;
        default: return -1;
    }
    base = property.substr(0, dot);
    return ch;
}

void SetChannel(Vector3& v, int ch, float value) {
    if (ch == 0) v.x = value;
    else if (ch == 1) v.y = value;
    else if (ch == 2) v.z = value;
}

// Reads the whole vector, changes one channel and writes it back, so separate x, y and z curves
// keep each other's results. False tells Apply to try the next kind of target.
bool ApplyToTransform(Transform* t, const std::string& base, int ch, float value) {
    if (ch < 0 || ch > 2) return false;
    if (base == "localPosition") {
        Vector3 p = t->localPosition();
        SetChannel(p, ch, value);
        t->SetLocalPosition(p);
    } else if (base == "localScale") {
        Vector3 s = t->localScale();
        SetChannel(s, ch, value);
        t->SetLocalScale(s);
    } else if (base == "localEulerAngles") {
        Vector3 e = t->localEulerAngles();
        SetChannel(e, ch, value);
        t->SetLocalEulerAngles(e);
    } else {
        return false;
    }
    return true;
}

bool ApplyToMaterial(GameObject* go, const std::string& property, float value) {
    const std::string prefix = "material.";
    if (property.compare(0, prefix.size(), prefix) != 0) return false;
    auto* renderer = go->GetComponent<Renderer>();
    if (!renderer) return false;
    std::string rest = property.substr(prefix.size()), base;
    MaterialPropertyBlock block;
    // The existing block is fetched first because it is set back as a whole; starting from an
    // empty one would lose the other overrides.
    renderer->GetPropertyBlock(block);
    int ch = Channel(rest, base);
    if (ch >= 0) {
        // A colour not yet overridden starts from the rendered one, so animating alpha alone
        // leaves red, green and blue as they look now.
        Color c = block.HasColor(base) ? block.GetColor(base) : renderer->GetRenderedColor(base);
        c[ch] = value;
        block.SetColor(base, c);
    } else {
        block.SetFloat(rest, value);
    }
    renderer->SetPropertyBlock(block);
    return true;
}
}  // namespace

AnimationClip* AnimationClip::Create(const std::string& name) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    return static_cast<AnimationClip*>(Assets::Adopt(std::move(clip)));
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property, const AnimationCurve& curve) {
    // Replacing in place keeps the binding's position, and so the order in which Apply writes.
    for (auto& b : curves)
        if (b.path == path && b.property == property) {
            b.curve = curve;
            return;
        }
    curves.push_back({path, property, curve});
}

float AnimationClip::length() const {
    // A positive duration wins over the keys, even when it is shorter than the last key's time.
    if (duration > 0) return duration;
    float end = 0;
    for (auto& b : curves)
        if (!b.curve.keys().empty()) end = std::max(end, b.curve.keys().back().time);
    return end;
}

void AnimationClip::Collect(float time, std::vector<AnimatedValue>& out) const {
    float len = length();
    if (loop && len > 0) {
        // fmod keeps the sign of its input, hence the added lap: with len 2, -0.5 becomes 1.5. A
        // time of exactly 2 wraps to 0.
        time = std::fmod(time, len);
        if (time < 0) time += len;
    } else {
        time = std::clamp(time, 0.0f, len);
    }
    // Appends to out without clearing it.
    for (auto& b : curves) out.push_back({b.path, b.property, b.curve.Evaluate(time)});
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    std::vector<AnimatedValue> values;
    Collect(time, values);
    Apply(root, values);
}

void AnimationClip::Apply(GameObject* root, const std::vector<AnimatedValue>& values) {
    if (!Live(root)) return;
    for (const AnimatedValue& v : values) {
        Transform* t = v.path.empty() ? root->transform() : root->transform()->Find(v.path);
        if (!t) continue;
        GameObject* go = t->gameObject();
        if (v.property == "active") {
            bool on = v.value > 0.5f;
            // SetActive is called on a change only, not on each sampled frame.
            if (go->activeSelf() != on) go->SetActive(on);
            continue;
        }
        std::string base;
        int ch = Channel(v.property, base);
        if (ApplyToTransform(t, base, ch, v.value)) continue;
        // A sprite renderer takes the colour before a light does; with neither present the value
        // falls through to the components below.
        if (base == "color" && ch >= 0) {
            if (auto* sr = go->GetComponent<SpriteRenderer>()) {
                sr->color[ch] = v.value;
                continue;
            }
            if (auto* light = go->GetComponent<Light>()) {
                light->color[ch] = v.value;
                continue;
            }
        }
        if (v.property == "intensity")
            if (auto* light = go->GetComponent<Light>()) {
                light->intensity = v.value;
                continue;
            }
        if (ApplyToMaterial(go, v.property, v.value)) continue;
        // Last resort: the first live component that accepts the property ends the search.
        for (auto& c : go->components())
            if (auto* a = dynamic_cast<IAnimatable*>(c.get()))
                if (c->IsAlive() && a->SetAnimatedFloat(v.property, v.value)) break;
    }
}

void AnimationClip::EventsBetween(float fromTime, float toTime, std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || !(toTime > fromTime)) return;
    const float len = length();
    // The interval excludes from and includes to, so steps 0.2 to 0.5 and 0.5 to 0.8 fire an event
    // at 0.5 once. Time 0 needs its own case, since nothing lies before it.
    auto passes = [](float t, float from, float to) { return (t > from || (from == 0 && t == 0)) && t <= to; };
    if (!loop || len <= 0) {
        for (const AnimationEvent& e : events)
            if (passes(e.time, fromTime, toTime)) out.push_back(&e);
        return;
    }
    // Looping: every lap the step touches, bounded so a huge step cannot spin.
    const double firstLap = std::floor(double(fromTime) / len);
    const double lastLap = std::min(std::floor(double(toTime) / len), firstLap + 1000.0);
    for (double lap = firstLap; lap <= lastLap; ++lap)
        for (const AnimationEvent& e : events) {
            // With len 2 and an event at 0.5, a step from 3.9 to 4.6 touches laps 1 and 2, giving
            // 2.5 and 4.5; only 4.5 passes.
            const float t = float(lap * len) + e.time;
            if (passes(t, fromTime, toTime)) out.push_back(&e);
        }
}

}  // namespace Engine
