#pragma once
// The rising and sinking look of a tempo or toggle cell: its animator plays the cell up or down,
// and its renderers wear the planet style's block materials.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Zephyn {
class PlanetStyleObject;
}

namespace Zephyn::PuzzleBlocks {

class ToggleBlockAnimation : public Engine::Behaviour {
    ZE_OBJECT(ToggleBlockAnimation, "Zephyn.PuzzleBlocks.ToggleBlockAnimation", Engine::Behaviour)

public:
    std::vector<Engine::Ref<Engine::Renderer>> topRenderers;
    std::vector<Engine::Ref<Engine::Renderer>> sideRenderers;
    // States "ToggleBlockUp" and "ToggleBlockDown".
    Engine::Ref<Engine::Animator> animator;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("topRenderers", topRenderers);
        v("sideRenderers", sideRenderers);
        v("animator", animator);
    }

    // Tops get the style's block surface, sides its block side; a null style changes nothing.
    void SetMaterials(const PlanetStyleObject* style);
    // state true plays the cell up (open), false down; speed is the animator's playback speed.
    void Toggle(bool state, float speed);
};

}  // namespace Zephyn::PuzzleBlocks
