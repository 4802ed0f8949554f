#pragma once
// The controller layout. Instead of corner buttons every state the player drives with the gamepad
// has a button legend; the puzzle's blocks add and remove their own lines on the puzzle-solving
// legend while their puzzle is in play.
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "ui/LegendPanel.h"
#include "ui/UIGroupBase.h"

namespace Zephyn::UI {

class UIGroupSwitch : public UIGroupBase {
    ZE_OBJECT(UIGroupSwitch, "Zephyn.UI.UIGroupSwitch", UIGroupBase)

public:
    using LegendData = Switch::LegendData;

    // One authored legend: the state it belongs to and its lines in order.
    struct LegendPanelObject {
        Engine::Ref<Heddlow::StateMachine::StateBase> stateType;
        std::vector<LegendData> buttons;

        template <class V>
        void Reflect(V& v) {
            v("stateType", stateType);
            v("buttons", buttons);
        }
    };

    // Authored: the template each legend is made from, one record per state with a legend, and
    // the two push-block lines.
    Engine::Ref<Switch::LegendPanel> legendPanelTemplate;
    std::vector<LegendPanelObject> legendPanelObjects;
    std::vector<LegendData> pushLegendDatas;

    template <class V>
    void Reflect(V& v) {
        UIGroupBase::Reflect(v);
        v("legendPanelTemplate", legendPanelTemplate);
        v("legendPanelObjects", legendPanelObjects);
        v("pushLegendDatas", pushLegendDatas);
    }

    // The base's set-up, then one legend panel per authored record, in order.
    void Init() override;

    // On every puzzle-solving legend: adds the line (never twice on one legend).
    void AddLegendItem(const LegendData& legendData);
    // From every puzzle-solving legend: removes the first line of that name.
    void RemoveLegendItem(const LegendData& legendData);
    // Push block number index gets push line index mod 2 (taken non-negative).
    void AddControllerPushLegendItem(int index);
    void RemoveControllerPushLegendItem(int index);

    const std::vector<Engine::Ref<Switch::LegendPanel>>& LegendPanels() const { return _legendPanels; }

private:
    const LegendData* PushLegendData(int index) const;
    bool IsPuzzleSolvingLegend(const Switch::LegendPanel* panel) const;

    std::vector<Engine::Ref<Switch::LegendPanel>> _legendPanels;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _legendTracker;
};

}  // namespace Zephyn::UI
