/*
 * Runs one entry of the instrument chooser. A click on the preview button bounces the entry,
 * switches its select button on and reports to the chooser, which calls back SetSelectButtonActive
 * to slide that button into place. Init has to run first, as it stores the chooser and connects
 * the clicks.
 */
#include "ui/UIInstrumentSelectButton.h"

#include "audio/InstrumentObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StateDebugMenu.h"
#include "foundation/utilities/Easing.h"
#include "ui/UIInstrumentSelect.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIInstrumentSelectButton)

using Heddlow::Utilities::Ticker;

// Call once per entry: each call adds further click listeners.
void UIInstrumentSelectButton::Init(UIInstrumentSelect* instrumentSelect, AudioSystem::InstrumentObject* instrumentObject,
                                    int index) {
    _uiInstrumentSelect = instrumentSelect;
    _instrumentObject = instrumentObject;
    _instrumentIndex = index;
    // Without an instrument the label is empty; an instrument with no display name shows its
    // object name.
    if (Engine::Text* label = labelText.get())
        label->SetText(!instrumentObject                       ? std::string()
                       : instrumentObject->displayName.empty() ? instrumentObject->name()
                                                               : instrumentObject->displayName);
    if (Engine::Button* select = buttonSelect.get()) {
        select->onClick.Add([] {
            // The debug menu's choice of instrument was never wired further than this check.
            GameHandler* root = GameHandler::UnsafeInstance();
            (void)(root && root->GetStateOfType<StateDebugMenu>());
        });
        // Stays off until the first preview switches it on.
        select->gameObject()->SetActive(false);
    }
    Engine::Ref<UIInstrumentSelectButton> self(this);
    if (Engine::Button* preview = buttonPreview.get())
        preview->onClick.Add([self] {
            if (UIInstrumentSelectButton* entry = self.get()) entry->PreviewSound();
        });
}

void UIInstrumentSelectButton::PreviewSound() {
    Engine::Ref<Engine::RectTransform> holder = buttonHolder;
    Ticker::Tween(0.75f, &Heddlow::Utilities::Easing::BounceEaseOut, [holder](float t) {
        // The scale starts at 1.125 and settles at 1; halfway, at t = 0.5, it is 1.0625.
        if (Engine::RectTransform* h = holder.get()) h->transform()->SetLocalScale(Engine::Vector3::one * (1.125f - 0.125f * t));
    });
    if (Engine::Button* select = buttonSelect.get()) select->gameObject()->SetActive(true);
    if (UIInstrumentSelect* chooser = _uiInstrumentSelect.get()) chooser->ShowSelectButton(this);
}

void UIInstrumentSelectButton::SetSelectButtonActive(bool state) {
    Engine::Button* select = buttonSelect.get();
    Engine::RectTransform* rect = select ? select->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return;
    if (!_selectButtonTick) _selectButtonTick.emplace("UIInstrumentSelectButton");
    // The running slide stops before the position is read, so a change of direction continues from
    // where the button is instead of jumping.
    _selectButtonTick->Stop(false);
    const Engine::Vector2 from = rect->anchoredPosition();
    // Shown rests at y = -10, hidden at y = 60.
    const Engine::Vector2 to = state ? Engine::Vector2(0.0f, -10.0f) : Engine::Vector2(0.0f, 60.0f);
    Engine::Ref<Engine::RectTransform> target(rect);
    _selectButtonTick->Tween(0.75f, &Heddlow::Utilities::Easing::BackEaseOut, [target, from, to](float t) {
        // The easing overshoots 1, and a clamped lerp would cut that off. Sliding from 60 to -10,
        // t = 1.1 gives -17 before it settles back.
        if (Engine::RectTransform* r = target.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, to, t));
    });
    if (AudioSystem::AudioEventTrigger* sound = selectInstrumentSoundTrigger.get()) sound->OnPlay(gameObject());
}

}  // namespace Zephyn::UI
