#pragma once
// Seeded random input for soak runs (zephyn --headless --random-input SEED): every frame it may
// start a gesture of any kind the devices allow (taps, drags, two-finger pinches, keys, mouse
// clicks and wheel, gamepad buttons, sticks and triggers, the pad plugged in and out) and switch
// the screen between landscape and portrait. One seed gives the same input on every run, so a
// fault it finds can be replayed.
#include <cstdint>
#include <random>

#include "engine/core/math/Vector2.h"

namespace Engine {

class RandomInput {
public:
    explicit RandomInput(uint64_t seed);

    // Call once per frame, before the frame is stepped.
    void Update();

    // This process's resident set size in kB (VmRSS of /proc/self/status); 0 when unreadable.
    static long ResidentKilobytes();

private:
    enum class Gesture { None, Tap, Drag, Pinch, Key, Pad, Mouse };

    float Uniform(float low, float high);
    Vector2 RandomPoint();
    void Begin();
    // Ends or advances the gesture in flight.
    void Continue();

    std::mt19937_64 _random;
    Gesture _gesture = Gesture::None;
    int _framesLeft = 0;
    int _framesTotal = 0;
    int _code = 0;
    Vector2 _from, _to, _second, _secondTo;
    bool _padConnected = false;
};

}  // namespace Engine
