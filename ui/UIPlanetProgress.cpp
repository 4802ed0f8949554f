/*
 * Ties a row of icons to a planet's puzzles, fades the row and refreshes the icons one after
 * another. Init must come before UpdateProgress, which does nothing without a planet. Each refresh
 * is a delayed action that finds its icon by puzzle, not by position, when it fires.
 */
#include "ui/UIPlanetProgress.h"

#include "engine/content/TypeRegistry.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIPlanetProgress)

using Heddlow::Utilities::Ticker;

void UIPlanetProgress::Init(Planet* planet) {
    _currentPlanet = planet;
    if (!planet) return;
    const auto& puzzles = planet->Puzzles();
    // A planet may hold more puzzles than the row has icons: those are left out.
    for (size_t k = 0; k < puzzles.size() && k < puzzleProgressIcons.size(); ++k)
        if (UIPuzzleProgressIcon* icon = puzzleProgressIcons[k].get()) icon->Init(puzzles[k].get());
}

void UIPlanetProgress::FadeTo(float alpha) {
    // One tracker is made on first use and kept, so a new fade can stop the previous one; two at
    // once would both write the alpha.
    if (!_fadeTick) _fadeTick.emplace("UIPlanetProgress");
    _fadeTick->Stop(false);
    Engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    // Starting from the present alpha avoids a jump when a fade is interrupted: going from 0.4 to
    // 1, t = 0.5 gives 0.7.
    const float from = group->alpha;
    Engine::Ref<Engine::CanvasGroup> target(group);
    _fadeTick->Tween(1.0f, [target, from, alpha](float t) {
        if (Engine::CanvasGroup* g = target.get()) g->alpha = from + (alpha - from) * t;
    });
}

void UIPlanetProgress::Show() { FadeTo(1.0f); }

void UIPlanetProgress::Hide() { FadeTo(0.0f); }

void UIPlanetProgress::UpdateProgress() {
    Planet* planet = _currentPlanet.get();
    if (!planet) return;
    const auto& puzzles = planet->Puzzles();
    // The first puzzle updates after 0.1 s and the third after 0.5 s. A puzzle left without an
    // icon is scheduled too, but its lookup finds nothing.
    for (size_t k = 0; k < puzzles.size(); ++k) UpdatePuzzleCompletion(puzzles[k].get(), 0.1f + 0.2f * float(k));
}

void UIPlanetProgress::UpdatePuzzleCompletion(PuzzleController* puzzle, float delay) {
    Engine::Ref<UIPlanetProgress> self(this);
    Engine::Ref<PuzzleController> target(puzzle);
    // Both the row and the puzzle may be gone when the delay ends, so each is held by a Ref and
    // checked first; a null puzzle ends there too.
    Ticker::DelayedAction(delay, [self, target] {
        UIPlanetProgress* row = self.get();
        if (!row || !target) return;
        if (UIPuzzleProgressIcon* icon = row->GetProgressIconForPuzzle(target.get())) icon->UpdateCompletionState();
    });
}

UIPuzzleProgressIcon* UIPlanetProgress::GetProgressIconForPuzzle(const PuzzleController* puzzle) const {
    // Without the check on puzzle, a null argument would match an icon that has no puzzle
    // connected.
    for (const auto& ref : puzzleProgressIcons)
        if (UIPuzzleProgressIcon* icon = ref.get(); icon && puzzle && icon->connectedPuzzle.get() == puzzle) return icon;
    return nullptr;
}

}  // namespace Zephyn::UI
