#include "ui/UIGroupSwitch.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "flow/states/StatePuzzleSolving.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGroupSwitch)

void UIGroupSwitch::Init() {
    UIGroupBase::Init();
    _legendTracker.emplace();
    // Init runs each time the group becomes current: the legends of an earlier turn go first.
    for (const auto& panel : _legendPanels)
        if (Switch::LegendPanel* p = panel.get()) Destroy(p->gameObject());
    _legendPanels.clear();
    Switch::LegendPanel* source = legendPanelTemplate.get();
    if (!source) return;
    for (const LegendPanelObject& record : legendPanelObjects) {
        Switch::LegendPanel* panel = Engine::Instantiate(source, transform());
        if (!panel) continue;
        panel->Init(record.stateType.get(), record.buttons);
        _legendPanels.emplace_back(panel);
    }
}

bool UIGroupSwitch::IsPuzzleSolvingLegend(const Switch::LegendPanel* panel) const {
    return panel && dynamic_cast<GameStates::StatePuzzleSolving*>(panel->stateType.get()) != nullptr;
}

void UIGroupSwitch::AddLegendItem(const LegendData& legendData) {
    for (const auto& ref : _legendPanels)
        if (Switch::LegendPanel* panel = ref.get(); IsPuzzleSolvingLegend(panel)) panel->AddLegendItem(legendData);
}

void UIGroupSwitch::RemoveLegendItem(const LegendData& legendData) {
    for (const auto& ref : _legendPanels)
        if (Switch::LegendPanel* panel = ref.get(); IsPuzzleSolvingLegend(panel)) panel->RemoveLegendItem(legendData);
}

const UIGroupSwitch::LegendData* UIGroupSwitch::PushLegendData(int index) const {
    const int k = ((index % 2) + 2) % 2;
    // Fewer than two authored push lines is an authoring fault; the missing line is left out.
    return size_t(k) < pushLegendDatas.size() ? &pushLegendDatas[size_t(k)] : nullptr;
}

void UIGroupSwitch::AddControllerPushLegendItem(int index) {
    Engine::Debug::Log("adding controller push legend item");
    if (const LegendData* data = PushLegendData(index)) AddLegendItem(*data);
}

void UIGroupSwitch::RemoveControllerPushLegendItem(int index) {
    if (const LegendData* data = PushLegendData(index)) RemoveLegendItem(*data);
}

}  // namespace Zephyn::UI
