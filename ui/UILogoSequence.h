#pragma once
// The panel that holds the start-up logo video.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "flow/RawVideoRenderer.h"

namespace Zephyn::UI {

class UILogoSequence : public Engine::Behaviour {
    ZE_OBJECT(UILogoSequence, "Zephyn.UI.UILogoSequence", Engine::Behaviour)

public:
    Engine::Ref<RawVideoRenderer> logoRenderer;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("logoRenderer", logoRenderer);
    }

    void Show();
    void Hide();
};

}  // namespace Zephyn::UI
