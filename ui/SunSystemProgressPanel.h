#pragma once
// An older shape of the sun-system progress list, kept as authored data only: nothing in the game
// shows it or reads it (the layouts use SystemProgressPanel).
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PlanetCompletionPanel.h"
#include "world/Planet.h"

namespace Zephyn::UI {

class SunSystemProgressPanel : public Engine::Behaviour {
    ZE_OBJECT(SunSystemProgressPanel, "Zephyn.UI.SunSystemProgressPanel", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> pointsText;
    Engine::Ref<Engine::Text> headerText;
    std::vector<Engine::Ref<PlanetCompletionPanel>> planetCompletionPanels;
    Engine::Ref<Engine::RectTransform> planetsInfoRect;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pointsText", pointsText);
        v("headerText", headerText);
        v("planetCompletionPanels", planetCompletionPanels);
        v("planetsInfoRect", planetsInfoRect);
        v("_pointsCounterColor", _pointsCounterColor);
    }

    // Empty: no operation fills it.
    const std::unordered_map<Engine::Ref<Planet>, Engine::Ref<PlanetCompletionPanel>>& PlanetPanels() const {
        return _planetPanels;
    }
    const Engine::Color& PointsCounterColor() const { return _pointsCounterColor; }

private:
    std::unordered_map<Engine::Ref<Planet>, Engine::Ref<PlanetCompletionPanel>> _planetPanels;
    Engine::Color _pointsCounterColor = Engine::Color::white;
};

}  // namespace Zephyn::UI
