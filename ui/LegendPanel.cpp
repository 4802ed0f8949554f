/*
 * Keeps a stack of legend lines made from one template. Init builds them parked to the left and
 * Show brings them in one after another, while AddLegendItem animates its own line. Adding looks
 * for the same record but removing looks for the same name object, so two records that share a
 * name can both be listed, and either of them can remove the first.
 */
#include "ui/LegendPanel.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn::UI::Switch {

ZE_REGISTER(Zephyn::UI::Switch::LegendPanel)

namespace {
// Where the next line of a panel holding n lines goes.
Engine::Vector2 LinePosition(size_t n) { return {0.0f, -LegendPanel::Spacing * float(n)}; }
}  // namespace

void LegendPanel::Init(Heddlow::StateMachine::StateBase* state, const std::vector<LegendData>& buttons) {
    stateType = state;
    for (LegendItem* carried : gameObject()->GetComponentsInChildren<LegendItem>(true)) Destroy(carried->gameObject());
    _legendItems.clear();
    for (const LegendData& entry : buttons) {
        // The count of lines made so far gives the place: the third line gets y = -90. An entry
        // whose line could not be made uses up no place.
        const size_t n = _legendItems.size();
        if (LegendItem* line = MakeLine()) {
            line->Init(entry, LinePosition(n));
            _legendItems.emplace_back(line);
        }
    }
}

LegendItem* LegendPanel::MakeLine() {
    LegendItem* source = legendItemTemplate.get();
    return source ? Engine::Instantiate(source, transform()) : nullptr;
}

void LegendPanel::AddLegendItem(const LegendData& legendData) {
    for (const auto& ref : _legendItems)
        if (LegendItem* line = ref.get(); line && line->GetLegendData().IsSameRecord(legendData)) return;
    // Places follow the count of lines held, so a line added after a removal may share the place
    // of a line still shown: the legend keeps the positions it gave out.
    const size_t n = _legendItems.size();
    LegendItem* line = MakeLine();
    if (!line) return;
    line->Init(legendData, LinePosition(n));
    _legendItems.emplace_back(line);
    line->AnimIn(0.8f);
}

void LegendPanel::RemoveLegendItem(const LegendData& legendData) {
    for (auto it = _legendItems.begin(); it != _legendItems.end(); ++it) {
        LegendItem* line = it->get();
        if (!line || !line->GetLegendData().HasSameName(legendData)) continue;
        line->RemoveItem();
        // Erasing invalidates the iterator, so the loop ends here and one call removes at most one
        // line.
        _legendItems.erase(it);
        return;
    }
}

void LegendPanel::Show() {
    gameObject()->SetActive(true);
    for (size_t i = 0; i < _legendItems.size(); ++i) {
        LegendItem* line = _legendItems[i].get();
        if (!line) continue;
        // The start must be set before AnimIn, which records it. The line at index 2 then waits
        // 0.3 seconds, so the lines come in one by one.
        if (auto* rect = line->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(line->idlePosition + Engine::Vector2(-300.0f, 0.0f));
        line->AnimIn(0.15f * float(i));
    }
}

void LegendPanel::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI::Switch
