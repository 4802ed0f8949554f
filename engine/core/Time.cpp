/*
 * Holds the clocks for the whole process in one state object. Advance moves the scaled and
 * unscaled clocks together once per frame, and the getters read what it left. Totals are summed in
 * double, so small frame steps are not lost as they grow, and narrowed to float on reading.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    // Set by the first SetRealtime call and kept until Reset; until then realtimeSinceStartup
    // follows unscaledTime.
    bool realClock = false;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() { return S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(S().time); }
double Time::timeAsDouble() { return S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().realClock ? S().realtime : S().unscaledTime);
}
float Time::timeScale() { return S().timeScale; }
// Negative scales become 0, which stops scaled time but never runs it backwards.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = seconds; }
int Time::frameCount() { return S().frameCount; }

void Time::Advance(float unscaledDt) {
    TimeState& s = S();
    s.unscaledDeltaTime = unscaledDt;
    s.unscaledTime += unscaledDt;
    // The cap applies before the scale: a 0.5 s frame at scale 2 with the default cap gives about
    // 0.667 s, while unscaled time gains the full 0.5.
    s.deltaTime = std::min(unscaledDt, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    s.frameCount += 1;
}

void Time::SetRealtime(double seconds) {
    S().realClock = true;
    S().realtime = seconds;
}

void Time::Reset() { S() = TimeState{}; }

}  // namespace Engine
