#pragma once
// One finger on the screen, as the frame sees it. Positions are pixels from the bottom-left corner.
#include "engine/core/math/Vector2.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame; zero in the frame the finger lands.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap; counts up for quick taps close to the previous one.
    int tapCount = 1;
};

}  // namespace Engine
