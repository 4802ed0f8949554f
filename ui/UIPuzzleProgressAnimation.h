#pragma once
// The medal of the puzzle-complete panel: tinted in the sun system's gold or silver colour and
// played through its intro, outro and done states.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Graphic.h"
#include "foundation/progress/PuzzleCompletionStates.h"

namespace Zephyn::UI {

class UIPuzzleProgressAnimation : public Engine::Behaviour {
    ZE_OBJECT(UIPuzzleProgressAnimation, "Zephyn.UI.UIPuzzleProgressAnimation", Engine::Behaviour)

public:
    // States "PuzzleCompleteIntro", "PuzzleCompleteOutro" and "PuzzleCompleteDone"; can be null.
    Engine::Ref<Engine::Animator> animator;
    std::vector<Engine::Ref<Engine::Graphic>> animationImages;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("animator", animator);
        v("animationImages", animationImages);
    }

    void SetColor(const Engine::Color& color);
    void PlayAnimation();
    void PlayOutro();
    // Throws ArgumentOutOfRangeException ("completionState") for a value outside the scores.
    void SetCompletionState(PuzzleCompletionStates completionState);
    // The sun system's silver (silver and bronze) or gold colour; transparent for none. Throws
    // ArgumentOutOfRangeException ("completionState") for a value outside the scores.
    Engine::Color GetCompletionColor(PuzzleCompletionStates completionState) const;
    void Hide() { SetColor(Engine::Color(0, 0, 0, 0)); }

private:
    void Play(const char* state);
};

}  // namespace Zephyn::UI
