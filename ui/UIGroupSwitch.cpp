/*
 * Schedules a button legend for the state being entered and hides all legends when a state is
 * left. Most states ask for their legend on entry; planet and sun select ask from a callback set
 * here that runs when their cutscene is done. All these requests go through one tracker, so a
 * newer one replaces the one still waiting. Init makes the panels and must run first; lines for
 * push blocks then go to the legends bound to a puzzle-solving state.
 */
#include "ui/UIGroupSwitch.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateLogoSequence.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetLocked.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/statemachine/StateBase.h"
#include "jam/states/StateJamMode.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGroupSwitch)

using Heddlow::StateMachine::StateBase;

namespace {
// Waits in seconds before a legend shows. The two select delays count from the end of the
// cutscene, the general one from entering the state.
constexpr float kLegendDelay = 0.5f;
constexpr float kPlanetSelectLegendDelay = 0.15f;
constexpr float kSunSelectLegendDelay = 0.35f;
}  // namespace

void UIGroupSwitch::Init() {
    UIGroupBase::Init();
    // A fresh tracker leaves a show of the last turn pending: it can no longer be stopped, but it
    // finds its legends hidden by then and only shows that state's legend.
    _legendTracker.emplace("UIGroupSwitch legend");
    if (PuzzleCompletePanel* panel = puzzleCompletePanel.get()) panel->Hide(true);
    if (UIPlanetLockedPrompt* prompt = lockedPrompt.get()) prompt->Hide();
    if (UIGameTitleController* title = gameTitleController.get()) title->Hide();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Hide(true);
    if (UIGameTitleController* title = gameTitleController.get()) title->Init();
    // Init runs each time the group becomes current; the legends are made once, so that the lines
    // the blocks added stay and no second set piles up.
    if (_legendsMade) {
        // The panels exist already, so the only thing left to catch up on is a state whose scene
        // was not loaded last time.
        ResolveLegendStates();
        return;
    }
    _legendsMade = true;
    Switch::LegendPanel* source = legendPanelTemplate.get();
    if (!source) return;
    for (const LegendPanelObject& record : legendPanelObjects) {
        Switch::LegendPanel* panel = Engine::Instantiate(source, transform());
        if (!panel) continue;
        // A direct reference wins over the scene reference. The result can still be null here;
        // ResolveLegendStates fills it in later.
        StateBase* state = record.stateType ? record.stateType.get() : record.stateInScene.get();
        panel->Init(state, record.buttons);
        _legendPanels.emplace_back(panel);
        // An empty reference is stored for a directly bound state, and a failed Instantiate skips
        // both lists, so index i means the same legend in both. With three records of which the
        // second fails, index 1 is the third record in each list.
        _legendStatesInScene.push_back(record.stateType ? Engine::CrossSceneRef<StateBase>() : record.stateInScene);
    }
}

void UIGroupSwitch::ResolveLegendStates() {
    for (size_t i = 0; i < _legendPanels.size() && i < _legendStatesInScene.size(); ++i) {
        Switch::LegendPanel* panel = _legendPanels[i].get();
        // Only a legend without a state is touched, so repeated calls never rebind one. A scene
        // that is still not loaded leaves it null for the next call.
        if (panel && !panel->stateType) panel->stateType = _legendStatesInScene[i].get();
    }
}

void UIGroupSwitch::EnterUIState(StateBase* newState) {
    UIGroupBase::EnterUIState(newState);
    // The state is null when the layout is chosen before any game state was entered.
    if (newState) EnterControllerReaction(newState);
}

void UIGroupSwitch::EnterControllerReaction(StateBase* s) {
    if (s->IsA<StateGameIntro>() || s->IsA<StateJamMode>() || s->IsA<StateSunInfo>() ||
        s->IsA<GameStates::StatePlanetInfo>() || s->IsA<GameStates::StatePuzzleSelect>() ||
        s->IsA<GameStates::StatePuzzleSolving>() || s->IsA<StateLogoSequence>() ||
        s->IsA<GameStates::StatePlanetLocked>()) {
        ShowLegendForState(s, kLegendDelay);
        return;
    }
    Engine::Ref<UIGroupSwitch> self(this);
    if (auto* planetSelect = dynamic_cast<GameStates::StatePlanetSelect*>(s)) {
        Engine::Ref<GameStates::StatePlanetSelect> state(planetSelect);
        // The callback outlives this call, so it holds references and looks the group up again
        // when it runs.
        planetSelect->OnCutSceneDone = [self, state] {
            UIGroupSwitch* group = self.get();
            if (!group) return;
            group->ShowPlanetSelectUI(state.get());
            // The planet UI comes up at once, its legend 0.15 seconds later.
            group->ShowLegendForState(state.get(), kPlanetSelectLegendDelay);
        };
        return;
    }
    if (auto* sunSelect = dynamic_cast<StateSunSelect*>(s)) {
        Engine::Ref<StateSunSelect> state(sunSelect);
        sunSelect->OnCutSceneDone = [self, state] {
            Engine::Debug::Log("cutscene done");
            if (UIGroupSwitch* group = self.get()) group->ShowLegendForState(state.get(), kSunSelectLegendDelay);
        };
        return;
    }
    if (s->IsA<StateGameTitle>()) {
        ShowLegendForState(s, kLegendDelay);
        if (UIGameTitleController* title = gameTitleController.get()) title->Show();
    }
}

void UIGroupSwitch::ExitUIState(StateBase* currentState) {
    UIGroupBase::ExitUIState(currentState);
    HideLegend();
    if (currentState && currentState->IsA<StateGameTitle>())
        if (UIGameTitleController* title = gameTitleController.get()) title->Hide();
}

void UIGroupSwitch::ShowSettingsMenu() {
    UIGroupBase::ShowSettingsMenu();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Show();
}

void UIGroupSwitch::HideSettingsMenu() {
    UIGroupBase::HideSettingsMenu();
    if (UISettingsPanel* menu = settingsPanel.get()) menu->Hide(false);
}

void UIGroupSwitch::HideGameTitle() {
    if (UIGameTitleController* title = gameTitleController.get()) title->Hide();
}

// The state is matched as an object, not by type: two states of one class each need their own
// legend record.
void UIGroupSwitch::ShowLegendForState(StateBase* stateBase, float delay) {
    // Covers a call made before the first Init, which otherwise creates the tracker.
    if (!_legendTracker) _legendTracker.emplace("UIGroupSwitch legend");
    // Must come before the new request, or both would fire. A show asked for at 0 s with a 0.5 s
    // delay and followed by another at 0.2 s never happens; the second one shows at 0.7 s.
    _legendTracker->Stop(false);
    ResolveLegendStates();
    Engine::Ref<UIGroupSwitch> self(this);
    Engine::Ref<StateBase> state(stateBase);
    _legendTracker->DelayedAction(delay, [self, state] {
        UIGroupSwitch* group = self.get();
        StateBase* target = state.get();
        // The group or the state may be gone once the delay is over, and a null stateBase also
        // ends here.
        if (!group || !target) return;
        for (const auto& ref : group->_legendPanels)
            if (Switch::LegendPanel* panel = ref.get(); panel && panel->stateType.get() == target) panel->Show();
    });
}

void UIGroupSwitch::HideLegend() {
    for (const auto& ref : _legendPanels)
        if (Switch::LegendPanel* panel = ref.get()) panel->Hide();
}

bool UIGroupSwitch::IsPuzzleSolvingLegend(const Switch::LegendPanel* panel) const {
    // Matches by type, unlike the show, so a line reaches the legend of every puzzle-solving
    // state. A legend whose state is still unresolved does not count, which is why the callers
    // resolve first.
    return panel && dynamic_cast<GameStates::StatePuzzleSolving*>(panel->stateType.get()) != nullptr;
}

void UIGroupSwitch::AddLegendItem(const LegendData& legendData) {
    ResolveLegendStates();
    for (const auto& ref : _legendPanels)
        if (Switch::LegendPanel* panel = ref.get(); IsPuzzleSolvingLegend(panel)) panel->AddLegendItem(legendData);
}

void UIGroupSwitch::RemoveLegendItem(const LegendData& legendData) {
    ResolveLegendStates();
    for (const auto& ref : _legendPanels)
        if (Switch::LegendPanel* panel = ref.get(); IsPuzzleSolvingLegend(panel)) panel->RemoveLegendItem(legendData);
}

// The result points into pushLegendDatas, so use it at once and don't keep it across a change to
// that list.
const UIGroupSwitch::LegendData* UIGroupSwitch::PushLegendData(int index) const {
    // Fewer than two authored push lines is an authoring fault: said, and no line is added.
    if (pushLegendDatas.size() < 2) {
        Engine::Debug::LogWarning("UIGroupSwitch: the push legend needs two lines, " +
                                  std::to_string(pushLegendDatas.size()) + " authored");
        return nullptr;
    }
    const int k = ((index % 2) + 2) % 2;
    return &pushLegendDatas[size_t(k)];
}

void UIGroupSwitch::AddControllerPushLegendItem(int index) {
    Engine::Debug::Log("adding controller push legend item");
    if (const LegendData* data = PushLegendData(index)) AddLegendItem(*data);
}

// Pass the index used for adding, or at least one of the same parity, so that the same line is
// picked.
void UIGroupSwitch::RemoveControllerPushLegendItem(int index) {
    if (const LegendData* data = PushLegendData(index)) RemoveLegendItem(*data);
}

}  // namespace Zephyn::UI
