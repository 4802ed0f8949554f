/*
 * Plays the puzzle completion animation by state name and tints its images for a completion state.
 * The intro and outro calls only play a state and leave the colours alone; SetCompletionState sets
 * the colour and, for a completed puzzle, plays the finished state. Silver and gold come from the
 * current sun system's data.
 */
#include "ui/UIPuzzleProgressAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "flow/GameHandler.h"
#include "world/SunSystem.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIPuzzleProgressAnimation)

namespace {
// Looked up at each call, so the colours follow the current system; null when the handler, the
// system or its data is absent.
const SunSystemDataObject* CurrentSystemData() {
    GameHandler* root = GameHandler::UnsafeInstance();
    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    return system ? system->sunSystemData.get() : nullptr;
}
}  // namespace

void UIPuzzleProgressAnimation::SetColor(const Engine::Color& color) {
    for (const auto& ref : animationImages)
        if (Engine::Graphic* image = ref.get()) image->color = color;
}

void UIPuzzleProgressAnimation::Play(const char* state) {
    if (Engine::Animator* a = animator.get()) a->Play(state);
}

void UIPuzzleProgressAnimation::PlayAnimation() { Play("PuzzleCompleteIntro"); }

void UIPuzzleProgressAnimation::PlayOutro() { Play("PuzzleCompleteOutro"); }

void UIPuzzleProgressAnimation::SetCompletionState(PuzzleCompletionStates completionState) {
    switch (completionState) {
        // Plays nothing: the images merely turn fully transparent, and the animator stays in the
        // state it was in.
        case PuzzleCompletionStates::None: SetColor(GetCompletionColor(completionState)); return;
        case PuzzleCompletionStates::Silver:
        case PuzzleCompletionStates::Gold:
        case PuzzleCompletionStates::Bronze:
            Play("PuzzleCompleteDone");
            SetColor(GetCompletionColor(completionState));
            return;
    }
    // Reached only by a value that none of the cases lists, since every case returns.
    throw Engine::ArgumentOutOfRangeException("completionState");
}

Engine::Color UIPuzzleProgressAnimation::GetCompletionColor(PuzzleCompletionStates completionState) const {
    const SunSystemDataObject* data = CurrentSystemData();
    switch (completionState) {
        case PuzzleCompletionStates::None: return Engine::Color(0, 0, 0, 0);
        case PuzzleCompletionStates::Silver:
        // Bronze has no colour of its own here and shares silver's. Without system data every
        // completed state is white, while None stays transparent.
        case PuzzleCompletionStates::Bronze: return data ? data->pointSilverColor : Engine::Color(1, 1, 1, 1);
        case PuzzleCompletionStates::Gold: return data ? data->pointGoldColor : Engine::Color(1, 1, 1, 1);
    }
    throw Engine::ArgumentOutOfRangeException("completionState");
}

}  // namespace Zephyn::UI
