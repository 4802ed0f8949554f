#pragma once
// AnimationCurve: a value over time through keyframes. Between two keys the curve is the cubic
// Hermite spline of their values and tangents; a weighted tangent turns that segment into a
// Bezier curve whose control points lie weight x segment length along the tangents (a weight of
// 1/3 is the plain Hermite curve). Outside the keys the curve holds the first or last value, or
// repeats when a wrap mode says so. An infinite tangent makes the segment a step.
#include <cstddef>
#include <vector>

namespace Engine {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };
enum class CurveWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    WeightedMode weightedMode = WeightedMode::None;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float inT, float outT) : time(t), value(v), inTangent(inT), outTangent(outT) {}
    Keyframe(float t, float v, float inT, float outT, float inW, float outW)
        : time(t), value(v), inTangent(inT), outTangent(outT), inWeight(inW), outWeight(outW),
          weightedMode(WeightedMode::Both) {}

    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
        v("inWeight", inWeight);
        v("outWeight", outWeight);
        v("weightedMode", weightedMode);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    // Inserts in time order; answers the index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces the key at index, keeping time order; answers its new index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve with flat ends between the two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    template <class V>
    void Reflect(V& v) {
        v("keys", _keys);
        v("preWrapMode", preWrapMode);
        v("postWrapMode", postWrapMode);
    }

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    float EvaluateSorted(const std::vector<Keyframe>& keys, float time) const;
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
