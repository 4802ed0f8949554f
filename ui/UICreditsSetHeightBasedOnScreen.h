#pragma once
// Makes blank blocks of the credits half a screen high, so the text starts and ends off screen.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Zephyn::UI {

class UICreditsSetHeightBasedOnScreen : public Engine::Behaviour {
    ZE_OBJECT(UICreditsSetHeightBasedOnScreen, "Zephyn.UI.UICreditsSetHeightBasedOnScreen", Engine::Behaviour)

public:
    std::vector<Engine::Ref<Engine::RectTransform>> rectTransforms;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("rectTransforms", rectTransforms);
    }

    void Start() override;
};

}  // namespace Zephyn::UI
