/*
 * Fills a prompt's header and two buttons and slides it up into place. Show activates the object,
 * has Init record the positions the first time, and moves the rect from _positionOut to
 * _positionIn once the given delay has passed; Hide only deactivates the object.
 */
#include "ui/UIGotoJamPrompt.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIGotoJamPrompt)

using Heddlow::Utilities::Ticker;

void UIGotoJamPrompt::Init() {
    if (_isInit) return;
    Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
    // _isInit stays false here, so the next Show tries again.
    if (!rect) return;
    _rectTransform = rect;
    // Has to be read before Show moves the rect, or the moved place would become the rest place.
    _positionIn = rect->anchoredPosition();
    _positionOut = _positionIn + Engine::Vector2(0.0f, -OutDistance);
    _isInit = true;
}

void UIGotoJamPrompt::Show(float delay) {
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(whereToString, this));
    if (ZephynUIButton* yes = yesButton.get()) yes->SetButtonText(Localized(playInstrumentString, this));
    if (ZephynUIButton* no = noButton.get()) no->SetButtonText(Localized(nextPlanetString, this));
    gameObject()->SetActive(true);
    Init();
    Engine::RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    // Done before the delay, so the prompt waits at its lower position instead of showing at rest
    // and then jumping.
    rect->SetAnchoredPosition(_positionOut);
    Engine::Ref<Engine::RectTransform> target(rect);
    const Engine::Vector2 from = _positionOut, to = _positionIn;
    Ticker::DelayedAction(delay, [target, from, to] {
        Ticker::Tween(0.5f, &Heddlow::Utilities::Easing::SineEaseOut, [target, from, to](float t) {
            if (Engine::RectTransform* r = target.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, to, t));
        });
    });
}

void UIGotoJamPrompt::Hide(bool) { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI
