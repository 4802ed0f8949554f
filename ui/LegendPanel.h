#pragma once
// The controller legend of one game state: one line per button that acts in that state, stacked
// downward 45 units apart. Lines can be added and removed while the state runs; a removed line
// leaves its place empty.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/LegendData.h"
#include "ui/LegendItem.h"

namespace Heddlow::StateMachine {
class StateBase;
}

namespace Zephyn::UI::Switch {

class LegendPanel : public Engine::Behaviour {
    ZE_OBJECT(LegendPanel, "Zephyn.UI.Switch.LegendPanel", Engine::Behaviour)

public:
    using LegendData = Switch::LegendData;
    // Canvas units between lines.
    static constexpr float Spacing = 45.0f;

    // The state whose legend this is.
    Engine::Ref<Heddlow::StateMachine::StateBase> stateType;
    // Authored: the template of one line.
    Engine::Ref<LegendItem> legendItemTemplate;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("stateType", stateType);
        v("legendItemTemplate", legendItemTemplate);
    }

    // Keeps the state, drops the lines the panel's template carried and makes one line per entry.
    void Init(Heddlow::StateMachine::StateBase* state, const std::vector<LegendData>& buttons);
    // A line already showing exactly this record adds nothing; otherwise the new line goes below
    // the others and slides in after 0.8 s.
    void AddLegendItem(const LegendData& legendData);
    // Removes the first line whose name is the same name object; the other lines keep their places.
    void RemoveLegendItem(const LegendData& legendData);
    void Show();
    void Hide();

    // The lines in order, removed ones left out.
    const std::vector<Engine::Ref<LegendItem>>& Items() const { return _legendItems; }

private:
    // A copy of the line template under the panel; null without a template.
    LegendItem* MakeLine();

    std::vector<Engine::Ref<LegendItem>> _legendItems;
};

}  // namespace Zephyn::UI::Switch
