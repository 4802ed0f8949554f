#pragma once
// A progress list: one row per planet with the planet's name and six puzzle icons coloured by
// score. Each layout holds two: the current sun system's planets under a header naming the system,
// and a list whose rows all show one planet. Lists slide in from off screen; every slide and delay
// is untracked, so a later slide does not stop an earlier one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PlanetCompletionPanel.h"

namespace Zephyn::UI {

class SystemProgressPanel : public Engine::Behaviour {
    ZE_OBJECT(SystemProgressPanel, "Zephyn.UI.SystemProgressPanel", Engine::Behaviour)

public:
    // The list's header; can be null.
    Engine::Ref<Engine::Text> headerTextPlayer;
    std::vector<Engine::Ref<PlanetCompletionPanel>> planetCompletionPanels;
    // Slides in from the right instead of from below.
    bool wideMenu = false;
    // The word in front of the system's name in the header.
    Engine::LocalizedString stringSystemLocalized;
    // Played when the planet list slides in; can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioSlideIn;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("headerTextPlayer", headerTextPlayer);
        v("planetCompletionPanels", planetCompletionPanels);
        v("wideMenu", wideMenu);
        v("stringSystemLocalized", stringSystemLocalized);
        v("audioSlideIn", audioSlideIn);
    }

    // Rows for the current sun's planets; the current puzzle's icon is kept blank.
    void Init();
    // Every row for one planet.
    void Init(PlanetDataObject* planetData);
    // The sun-system list; onDone (may be empty) runs when the slide ends.
    void Show(std::function<void()> onDone);
    // The list for one planet.
    void Show(PlanetDataObject* planetData, std::function<void()> onDone);
    // Slides away (onDone at the end), or jumps away when instant (onDone never runs).
    void Hide(std::function<void()> onDone, bool instant);
    // While shown, slides to the shown position again.
    void UpdatePosition();
    // 0.25 s later, every row showing that planet re-colours one icon and plays its tick.
    void RefreshPlanetProgress(PlanetDataObject* planetData, int puzzleIndex, float delay);
    // After delay seconds every icon of the first row showing that planet takes its colour, the
    // ticks following 0.1 s apart; nothing when no row shows it.
    void FlashAllPuzzleProgresses(PlanetDataObject* planetData, float delay);
    // Every row re-reads its scores.
    void UpdateScores();
    // The puzzle the planet view looks at; shows nothing yet. The planet is not used.
    void SetPuzzleIconSelected(PlanetDataObject*, const std::string& puzzleId) { _selectedPuzzleId = puzzleId; }
    const std::string& SelectedPuzzleId() const { return _selectedPuzzleId; }

    bool IsShown() const { return _isShown; }
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    Engine::Vector2 HiddenPosition() const;
    Engine::Vector2 ShownPosition() const;

private:
    void SlideTo(Engine::Vector2 target, bool easeIn, std::function<void()> onDone);

    bool _isInit = false;
    bool _isShown = false;
    std::string _selectedPuzzleId;
};

}  // namespace Zephyn::UI
