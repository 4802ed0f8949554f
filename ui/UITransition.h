#pragma once
// The full-screen colour image faded to a colour (the intro fades to black and back).
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Image.h"

class UITransition : public Engine::Behaviour {
    ZE_OBJECT(UITransition, "UITransition", Engine::Behaviour)

public:
    Engine::Ref<Engine::Image> image;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("image", image);
    }

    // From the image's current colour to color over duration seconds (linear, untracked); onDone
    // may be empty.
    void FadeTo(Engine::Color color, float duration, std::function<void()> onDone);
};
