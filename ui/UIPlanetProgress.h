#pragma once
// A row of animated completion icons, one per puzzle of the current planet, faded in and out.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIPuzzleProgressIcon.h"

namespace Zephyn {
class Planet;
class PuzzleController;
}  // namespace Zephyn

namespace Zephyn::UI {

class UIPlanetProgress : public Engine::Behaviour {
    ZE_OBJECT(UIPlanetProgress, "Zephyn.UI.UIPlanetProgress", Engine::Behaviour)

public:
    // Authored: one per puzzle of the planet, in puzzle order.
    std::vector<Engine::Ref<UIPuzzleProgressIcon>> puzzleProgressIcons;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("puzzleProgressIcons", puzzleProgressIcons);
        v("canvasGroup", canvasGroup);
    }

    // Icon k takes the planet's puzzle k; puzzles beyond the icons are left out. planet can be null.
    void Init(Planet* planet);
    // Fades the row's alpha to 1 or 0 over 1 s, stopping a fade under way.
    void Show();
    void Hide();
    // Puzzle k's icon updates 0.1 + 0.2 x k seconds later.
    void UpdateProgress();
    void UpdatePuzzleCompletion(PuzzleController* puzzle, float delay);
    // The first icon of that puzzle; can be null.
    UIPuzzleProgressIcon* GetProgressIconForPuzzle(const PuzzleController* puzzle) const;

private:
    void FadeTo(float alpha);

    int _currentCount = 0;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _fadeTick;
    Engine::Ref<Planet> _currentPlanet;
};

}  // namespace Zephyn::UI
