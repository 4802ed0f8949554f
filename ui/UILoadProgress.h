#pragma once
// The three-dot load indicator shown while a sun system loads.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Zephyn::UI {

class UILoadProgress : public Engine::Behaviour {
    ZE_OBJECT(UILoadProgress, "Zephyn.UI.UILoadProgress", Engine::Behaviour)

public:
    std::vector<Engine::Ref<Engine::Image>> loadDots;
    // Triggers "Show" and "Hide"; can be null.
    Engine::Ref<Engine::Animator> animator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("loadDots", loadDots);
        v("animator", animator);
    }

    void Show();
    void Hide();
    // progress 0 to 1: with three dots, below 1/3 the first is lit, from 1/3 two, from 2/3 all.
    void SetProgress(float progress);

    void Start() override;
};

}  // namespace Zephyn::UI
