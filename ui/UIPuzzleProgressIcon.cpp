/*
 * Shows one puzzle's score as a tinted, animated icon. Awake puts it in the unsolved look, Init
 * stores the puzzle and copies the current sun system's colours, and UpdateCompletionState reads
 * the score and plays the change. Init should come before the update: until it has copied the
 * colours, silver and gold both tint the image white.
 */
#include "ui/UIPuzzleProgressIcon.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::UIPuzzleProgressIcon)

using Heddlow::Utilities::Ticker;

void UIPuzzleProgressIcon::Awake() {
    if (Engine::VectorImage* image = completionStateImage.get()) image->color = colorNone;
    if (Engine::GameObject* unsolved = uncompletedImage.get()) unsolved->SetActive(true);
}

void UIPuzzleProgressIcon::Init(PuzzleController* puzzle) {
    connectedPuzzle = puzzle;
    GameHandler* root = GameHandler::UnsafeInstance();
    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    if (SunSystemDataObject* data = system ? system->sunSystemData.get() : nullptr) {
        _colorGold = data->pointGoldColor;
        _colorSilver = data->pointSilverColor;
    }
}

void UIPuzzleProgressIcon::UpdateCompletionState() {
    PuzzleController* puzzle = connectedPuzzle.get();
    if (!puzzle) return;
    const PuzzleCompletionStates state = puzzle->GetPuzzleCompletionState();
    Engine::VectorImage* image = completionStateImage.get();
    // An unsolved puzzle only resets the tint: no tween runs and the unsolved marker is left as it
    // is.
    if (state == PuzzleCompletionStates::None) {
        if (image) image->color = colorNone;
        return;
    }
    Engine::Color color;
    bool recolour = true;
    switch (state) {
        case PuzzleCompletionStates::Silver: color = _colorSilver; break;
        case PuzzleCompletionStates::Gold: color = _colorGold; break;
        // Bronze has no colour of its own here: the icon still animates, but the image keeps the
        // tint it had.
        case PuzzleCompletionStates::Bronze: recolour = false; break;
        default: throw Engine::ArgumentOutOfRangeException("puzzleCompletionState");
    }
    if (Engine::GameObject* unsolved = uncompletedImage.get()) unsolved->SetActive(false);
    Engine::Ref<UIPuzzleProgressIcon> self(this);
    Engine::Ref<Engine::VectorImage> target(image);
    Ticker::Tween(
        0.5f,
        [self](float t) {
            if (UIPuzzleProgressIcon* icon = self.get())
                icon->transform()->SetLocalScale(Engine::Vector3::one * (1.0f - 0.25f * t));
        },
        [self, target, color, recolour] {
            // The pop starts larger than the dip ended: the scale jumps from 0.75 to 1.5, then
            // settles at 1. The tint changes at the start of this pop, not at its end.
            Ticker::Tween(1.0f, &Heddlow::Utilities::Easing::BackEaseOut, [self](float t) {
                if (UIPuzzleProgressIcon* icon = self.get())
                    icon->transform()->SetLocalScale(Engine::Vector3::one * (1.5f - 0.5f * t));
            });
            if (Engine::VectorImage* i = target.get(); i && recolour) i->color = color;
        });
}

}  // namespace Zephyn
