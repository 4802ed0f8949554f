/*
 * Fills the panel from the current planet, reached through the game handler, and switches the
 * whole object on or off. Each link from handler to planet to data to instrument can be null, and
 * a gap leaves the steps that depend on it undone.
 */
#include "ui/UIJamObjectInfoPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "jam/JamModeObjectBase.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIJamObjectInfoPanel)

void UIJamObjectInfoPanel::Show() {
    gameObject()->SetActive(true);
    GameHandler* root = GameHandler::UnsafeInstance();
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    // With no style, or with its flag off, both texts keep the colour they already have.
    if (style && style->darkTextInJamModeInfo) {
        if (Engine::Text* header = headerText.get()) header->color = style->textColorDark;
        if (Engine::Text* info = infoText.get()) info->color = style->textColorDark;
    }
    const PlanetDataObject* data = planet ? planet->planetDataObject.get() : nullptr;
    const JamMode::JamModeObjectBase* instrument = data ? data->jamModeInstrument.get() : nullptr;
    if (Engine::Text* header = headerText.get(); header && instrument) header->SetText(instrument->GetInstrumentName());
    // Emptied before the typer starts; the other way round would wipe the description if the typer
    // writes to this same text.
    if (Engine::Text* info = infoText.get()) info->SetText("");
    if (Engine::TextTyper* typer = textAnimatorPlayer.get(); typer && instrument)
        typer->ShowText(instrument->GetInstrumentDescription());
}

void UIJamObjectInfoPanel::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI
