#pragma once
// The loading panel with its localised text: the start-up scene shows it while the game scenes
// load, and the layouts show it during the intro's load.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"

namespace Zephyn {

class UILoadingPanel : public Engine::Behaviour {
    ZE_OBJECT(UILoadingPanel, "Zephyn.UILoadingPanel", Engine::Behaviour)

public:
    Engine::LocalizedString loadingText;
    // The label; can be null.
    Engine::Ref<Engine::Text> loadText;
    // Triggers "Show" and "Hide"; can be null.
    Engine::Ref<Engine::Animator> loadingAnimator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("loadingText", loadingText);
        v("loadText", loadText);
        v("loadingAnimator", loadingAnimator);
    }

    void Show();
    void Hide();
};

}  // namespace Zephyn
