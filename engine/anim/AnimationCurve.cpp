/*
 * Evaluates a keyframed curve and edits its key list. A query brings a time outside the keys back
 * inside by the wrap mode, finds the two keys around it and picks a step, a weighted Bezier solve
 * or a plain Hermite polynomial. The search and the use of the first and last key as the curve's
 * ends rely on time order. The editing methods keep that order, while Reflect fills the keys
 * directly, so Evaluate checks it again.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

bool OutWeighted(const Keyframe& k) {
    return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both;
}
bool InWeighted(const Keyframe& k) {
    return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both;
}

// Tangents are slopes per unit of time, so they are scaled by dt to fit u in 0..1. Keys (0, 0) and
// (2, 10) with flat tangents give 5 at t = 1. dt must be above zero.
float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    float dt = k1.time - k0.time;
    float u = (t - k0.time) / dt;
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * k0.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * k1.value +
           (u3 - u2) * m1;
}

float Bezier(float p0, float p1, float p2, float p3, float s) {
    float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

// The weighted segment is a Bezier curve in (time, value); find the parameter whose time is t
// (the time coordinate is monotonic for weights in 0..1) and answer its value.
float WeightedSegment(const Keyframe& k0, const Keyframe& k1, float t) {
    // Time is normalised to 0..1 across the segment while values keep their own units. A side
    // without a weight uses 1/3, which matches the Hermite form.
    float dt = k1.time - k0.time;
    float w0 = OutWeighted(k0) ? std::clamp(k0.outWeight, 0.0f, 1.0f) : 1.0f / 3.0f;
    float w1 = InWeighted(k1) ? std::clamp(k1.inWeight, 0.0f, 1.0f) : 1.0f / 3.0f;
    float x0 = 0, x1 = w0, x2 = 1 - w1, x3 = 1;
    float y0 = k0.value, y1 = k0.value + w0 * dt * k0.outTangent;
    float y2 = k1.value - w1 * dt * k1.inTangent, y3 = k1.value;
    float x = (t - k0.time) / dt;
    // Starting at s = x is exact when both weights are 1/3, because time is then linear in s and
    // the loop stops on its first pass. Otherwise the bracket lo..hi is halved, with 40 rounds as
    // the limit.
    float lo = 0, hi = 1, s = x;
    for (int i = 0; i < 40; ++i) {
        float bx = Bezier(x0, x1, x2, x3, s);
        if (std::fabs(bx - x) < 1e-7f) break;
        if (bx < x)
            lo = s;
        else
            hi = s;
        s = (lo + hi) * 0.5f;
    }
    return Bezier(y0, y1, y2, y3, s);
}

float Wrap(float time, float start, float end, CurveWrapMode mode) {
    float len = end - start;
    // Keys spanning no time would make fmod divide by zero and yield NaN.
    if (len <= 0) return start;
    if (mode == CurveWrapMode::Loop) {
        // Keys from 1 to 3 and time 3.5: the remainder is 0.5, so the curve is read at 1.5. A
        // negative remainder, from a time before the start, is moved up one lap.
        float f = std::fmod(time - start, len);
        if (f < 0) f += len;
        return start + f;
    }
    // Ping-pong: forwards on even laps, backwards on odd ones.
    float f = std::fmod(time - start, 2 * len);
    if (f < 0) f += 2 * len;
    // For the same keys and time, the remainder over the double lap is 2.5, past len by 0.5, so
    // the curve is read backwards at 2.5.
    return f <= len ? start + f : end - (f - len);
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The sort is stable, so keys sharing a time keep their given order: the earlier one ends the
    // segment before, the later one starts the segment after, and the value jumps.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    _keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    for (auto& k : _keys)
        if (k.time == key.time) return -1;
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key, ByTime);
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

// The old key is removed before the search, so the new index counts without it: with keys at 0, 1
// and 2, moving index 0 to time 1.5 answers 1. A key moved onto an occupied time goes after the
// one already there.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    _keys.erase(_keys.begin() + index);
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key, ByTime);
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    // Keys read from content may come in any order.
    if (std::is_sorted(_keys.begin(), _keys.end(), ByTime)) return EvaluateSorted(_keys, time);
    // Sorting a copy leaves the stored keys as they are, since evaluation is const.
    std::vector<Keyframe> sorted = _keys;
    std::stable_sort(sorted.begin(), sorted.end(), ByTime);
    return EvaluateSorted(sorted, time);
}

float AnimationCurve::EvaluateSorted(const std::vector<Keyframe>& keys, float time) const {
    if (keys.empty()) return 0.0f;
    // NaN compares false with everything and would slip through the range tests below, so it
    // answers the first key's value here.
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    float start = keys.front().time, end = keys.back().time;
    if (time < start) {
        if (preWrapMode == CurveWrapMode::Clamp) return keys.front().value;
        time = Wrap(time, start, end, preWrapMode);
    } else if (time > end) {
        if (postWrapMode == CurveWrapMode::Clamp) return keys.back().value;
        time = Wrap(time, start, end, postWrapMode);
    }
    // The segment holding time: the last key at or before it.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // Reached when time equals the last key's time, where no later key exists to end a segment.
    if (it == keys.end()) return keys.back().value;
    if (it == keys.begin()) return keys.front().value;
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    if (k1.time - k0.time <= 0) return k1.value;
    // A step holds the left value until the next key's time. It is tested before the polynomials,
    // where an infinite tangent times zero would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    if (OutWeighted(k0) || InWeighted(k1)) return WeightedSegment(k0, k1, time);
    return Hermite(k0, k1, time);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Both inner tangents equal the slope, which makes the Hermite segment straight: (0, 0) to (2,
    // 10) gives 5. Equal times return earlier, as they would divide by zero.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    // Comparison is exact and covers weights even where the mode ignores them, so two curves that
    // evaluate alike can still differ.
    if (a._keys.size() != b._keys.size() || a.preWrapMode != b.preWrapMode || a.postWrapMode != b.postWrapMode)
        return false;
    for (size_t i = 0; i < a._keys.size(); ++i) {
        const Keyframe &x = a._keys[i], &y = b._keys[i];
        if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent || x.outTangent != y.outTangent ||
            x.inWeight != y.inWeight || x.outWeight != y.outWeight || x.weightedMode != y.weightedMode)
            return false;
    }
    return true;
}

}  // namespace Engine
