#pragma once
// One row of a progress list: a planet's name and its six puzzle icons coloured by score.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/progress/PuzzleCompletionStates.h"
#include "ui/UIProgressIcon.h"

namespace Zephyn {
class PlanetDataObject;
class SunSystemDataObject;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class PlanetCompletionPanel : public Engine::Behaviour {
    ZE_OBJECT(PlanetCompletionPanel, "Zephyn.UI.PlanetCompletionPanel", Engine::Behaviour)

public:
    static constexpr int IconCount = 6;

    Engine::Ref<Engine::Text> planetName;
    // One per puzzle of the planet: six.
    std::vector<Engine::Ref<UIProgressIcon>> completionIcons;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioTickGold;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioTickBronze;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("planetName", planetName);
        v("completionIcons", completionIcons);
        v("audioTickGold", audioTickGold);
        v("audioTickBronze", audioTickBronze);
    }

    // The row takes the planet (null shows "NO DATA"); the icon of currentPuzzleID stays blank
    // when hideProgressForCurrentPuzzle is set.
    void Init(const SunSystemDataObject* sunData, PlanetDataObject* planetData, const std::string& currentPuzzleID,
              bool hideProgressForCurrentPuzzle);
    Engine::Color CompletionToColor(PuzzleCompletionStates state) const;
    void SetDarkText(bool state);
    // The icon takes its score's colour at once; its tick plays after delay seconds.
    void SetProgress(int puzzleIndex, float delay);
    void SetIconSelected(const std::string& puzzleId);
    // Icons 0 to 5 re-read their scores; nothing before Init.
    void UpdateScore();
    // Jumps off screen, then slides in after rowIndex x 0.125 s.
    void Show(int rowIndex);

    PlanetDataObject* GetPlanetDataObject() const { return _thisPlanetData.get(); }
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }
    const Engine::Vector2& HiddenPosition() const { return _hiddenPosition; }
    const Engine::Vector2& ShowPosition() const { return _showPosition; }
    static constexpr Engine::Color ClearColor() { return Engine::Color(1, 1, 1, 0.1f); }

private:
    const std::string* PuzzleId(int index) const;

    Engine::Color _goldColor;
    Engine::Color _silverColor;
    Engine::Color _clearColor = ClearColor();
    Engine::Ref<PlanetDataObject> _thisPlanetData;
    bool _isInit = false;
    std::vector<Engine::Vector2> _initialCompletionIconPositions;
    Engine::Vector2 _hiddenPosition;
    Engine::Vector2 _showPosition;
};

}  // namespace Zephyn::UI
