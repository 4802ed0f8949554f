#pragma once
// Frame time. The frame loop advances it; everything else reads it.

namespace Engine {

class Time {
public:
    // Scaled frame time, capped at maximumDeltaTime.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Headless: simulated unscaled seconds; windowed: the wall clock since start-up.
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int frameCount();

    // For the frame loop: begins a new frame of unscaledDt seconds.
    static void Advance(float unscaledDt);
    // For the windowed back end: the real clock used by realtimeSinceStartup.
    static void SetRealtime(double seconds);
    static void Reset();
};

}  // namespace Engine
