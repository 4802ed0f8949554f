/*
 * Shows and hides the panel around a row of completion icons, with _isHidden guarding against a
 * repeated Show or Hide. Init has to run before the first Show: the flag starts false, so until
 * then Show returns at once. Init also ties the row to the current planet and fades it in.
 */
#include "ui/UIPlanetPanel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIPlanetPanel)

void UIPlanetPanel::Init() {
    _isHidden = true;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (UIPlanetProgress* row = uiPlanetProgress.get()) {
        row->Init(root ? root->CurrentPlanet() : nullptr);
        row->Show();
    }
}

void UIPlanetPanel::Show() {
    if (!_isHidden) return;
    gameObject()->SetActive(true);
    Engine::Ref<UIPlanetProgress> row = uiPlanetProgress;
    // The tween has no step callback and serves as a timer: its closing action updates the icons
    // after showAnimation.duration.
    Heddlow::Utilities::Ticker::Tween(showAnimation.duration, &Heddlow::Utilities::Easing::QuadEaseInOut, nullptr,
                                      [row] {
                                          if (UIPlanetProgress* r = row.get()) r->UpdateProgress();
                                      });
    _isHidden = false;
}

void UIPlanetPanel::Hide() {
    if (_isHidden) return;
    gameObject()->SetActive(false);
    _isHidden = true;
}

}  // namespace Zephyn::UI
