#pragma once
// The corner logo of the current sun system, faded in and out.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/RawImage.h"

class UISunSystemBranding : public Engine::Behaviour {
    ZE_OBJECT(UISunSystemBranding, "UISunSystemBranding", Engine::Behaviour)

public:
    Engine::Ref<Engine::VectorImage> svgImage;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("svgImage", svgImage);
    }

    // Only with a current sun system: its cropped logo, transparent at once, fading in over 1 s
    // after 2 s. A later Hide does not cancel a pending fade-in.
    void Show();
    // instant: transparent at once (the image stays enabled); else a 1 s fade, then disabled.
    void Hide(bool instant);
    static Engine::Color GetTransparent(Engine::Color color) {
        color.a = 0;
        return color;
    }
};
