#pragma once
// The controller layout. Instead of corner buttons every state the player drives with the gamepad
// has a button legend; the puzzle's blocks add and remove their own lines on the puzzle-solving
// legend while their puzzle is in play.
#include <optional>
#include <utility>
#include <vector>

#include "engine/content/CrossSceneRef.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"
#include "ui/LegendPanel.h"
#include "ui/UIGameTitleController.h"
#include "ui/UIGroupBase.h"
#include "ui/UISettingsPanel.h"

namespace Zephyn::UI {

class UIGroupSwitch : public UIGroupBase {
    ZE_OBJECT(UIGroupSwitch, "Zephyn.UI.UIGroupSwitch", UIGroupBase)

public:
    using LegendData = Switch::LegendData;

    // One authored legend: the state it belongs to and its lines in order. A layout authored as a
    // template cannot point into the scene that holds the states: it names the state by scene and
    // id instead (stateInScene), which Init takes when stateType is not set.
    struct LegendPanelObject {
        Engine::Ref<Heddlow::StateMachine::StateBase> stateType;
        std::vector<LegendData> buttons;
        Engine::CrossSceneRef<Heddlow::StateMachine::StateBase> stateInScene;

        LegendPanelObject() = default;
        LegendPanelObject(Engine::Ref<Heddlow::StateMachine::StateBase> state, std::vector<LegendData> lines)
            : stateType(std::move(state)), buttons(std::move(lines)) {}

        template <class V>
        void Reflect(V& v) {
            v("stateType", stateType);
            v("buttons", buttons);
            v("stateInScene", stateInScene);
        }
    };

    // Authored: the template each legend is made from, one record per state with a legend, and
    // the two push-block lines.
    Engine::Ref<Switch::LegendPanel> legendPanelTemplate;
    std::vector<LegendPanelObject> legendPanelObjects;
    std::vector<LegendData> pushLegendDatas;
    Engine::Ref<UIGameTitleController> gameTitleController;
    Engine::Ref<UISettingsPanel> settingsPanel;

    template <class V>
    void Reflect(V& v) {
        UIGroupBase::Reflect(v);
        v("legendPanelTemplate", legendPanelTemplate);
        v("legendPanelObjects", legendPanelObjects);
        v("pushLegendDatas", pushLegendDatas);
        v("gameTitleController", gameTitleController);
        v("settingsPanel", settingsPanel);
    }

    // The base's set-up; the legend panels are made the first time only, one per authored record in
    // order, so that the block lines on them survive a switch of layout.
    void Init() override;
    void EnterUIState(Heddlow::StateMachine::StateBase* newState) override;
    // Every legend hides, whatever the state left.
    void ExitUIState(Heddlow::StateMachine::StateBase* currentState) override;
    void ShowSettingsMenu() override;
    void HideSettingsMenu() override;
    void HideGameTitle() override;

    // Cancels the pending legend show, then after delay seconds (scaled) shows the legends of that
    // state object. stateBase can be null (nothing shows).
    void ShowLegendForState(Heddlow::StateMachine::StateBase* stateBase, float delay);
    void HideLegend();

    // On every puzzle-solving legend: adds the line (never twice on one legend).
    void AddLegendItem(const LegendData& legendData);
    // From every puzzle-solving legend: removes the first line of that name.
    void RemoveLegendItem(const LegendData& legendData);
    // Push block number index gets push line index mod 2 (taken non-negative).
    void AddControllerPushLegendItem(int index);
    void RemoveControllerPushLegendItem(int index);

    const std::vector<Engine::Ref<Switch::LegendPanel>>& LegendPanels() const { return _legendPanels; }

private:
    void EnterControllerReaction(Heddlow::StateMachine::StateBase* s);

    const LegendData* PushLegendData(int index) const;
    bool IsPuzzleSolvingLegend(const Switch::LegendPanel* panel) const;

    // A legend whose state is named by scene picks it up once that scene is loaded: Init can run
    // in the frame the scene is still being built.
    void ResolveLegendStates();

    std::vector<Engine::Ref<Switch::LegendPanel>> _legendPanels;
    // Parallel to _legendPanels: where each legend's state lives when named by scene.
    std::vector<Engine::CrossSceneRef<Heddlow::StateMachine::StateBase>> _legendStatesInScene;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _legendTracker;
    bool _legendsMade = false;
};

}  // namespace Zephyn::UI
