#pragma once
// The sun system's logo, revealed through a growing square mask when the system's information
// shows, closed again when leaving, and zoomed through when the player enters the system.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Zephyn::UI {

class SunLabelPanel : public Engine::Behaviour {
    ZE_OBJECT(SunLabelPanel, "Zephyn.UI.SunLabelPanel", Engine::Behaviour)

public:
    Engine::Ref<Engine::VectorImage> labelImage;
    Engine::Ref<Engine::RectTransform> mask;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("labelImage", labelImage);
        v("mask", mask);
    }

    // Both only with a current sun in the galaxy view: the mask opens to 800 x 800 (landscape) or
    // 700 x 700 over 0.75 s, or closes over 0.5 s (the panel stays on).
    void Show();
    void Hide();
    // The mask moves to the system's zoom offset while the panel grows to 100 times over 1 s;
    // then the panel switches off.
    void Zoom();

    const Engine::Vector2& MaskIdleSize() const { return _maskIdleSize; }

private:
    Engine::Vector2 _maskIdleSize{800.0f, 800.0f};
};

}  // namespace Zephyn::UI
