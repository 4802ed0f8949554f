#pragma once
// The animated completion icon of one puzzle: it dips, pops and takes the score's colour once the
// puzzle is solved.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/RawImage.h"

namespace Zephyn {

class PuzzleController;

class UIPuzzleProgressIcon : public Engine::Behaviour {
    ZE_OBJECT(UIPuzzleProgressIcon, "Zephyn.UIPuzzleProgressIcon", Engine::Behaviour)

public:
    // Authored; the references can be null.
    Engine::Color colorNone = Engine::Color(1, 1, 1, 0.2f);
    Engine::Ref<Engine::VectorImage> completionStateImage;
    Engine::Ref<Engine::GameObject> uncompletedImage;
    Engine::Ref<PuzzleController> connectedPuzzle;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("colorNone", colorNone);
        v("completionStateImage", completionStateImage);
        v("uncompletedImage", uncompletedImage);
        v("connectedPuzzle", connectedPuzzle);
    }

    // Takes the gold and silver of the current sun system.
    void Init(PuzzleController* puzzle);
    // Unsolved: the none colour. Solved: the dip and pop, then the score's colour.
    void UpdateCompletionState();

    void Awake() override;

private:
    Engine::Color _colorGold = Engine::Color(1, 1, 1, 1);
    Engine::Color _colorSilver = Engine::Color(1, 1, 1, 1);
};

}  // namespace Zephyn
