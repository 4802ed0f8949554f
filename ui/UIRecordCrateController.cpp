#include "ui/UIRecordCrateController.h"

#include <algorithm>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIRecordCrateController)

using Heddlow::Utilities::Ticker;

namespace {
void Resize(const Engine::Ref<Engine::RectTransform>& ref, Engine::Vector2 from, Engine::Vector2 to, float t) {
    if (Engine::RectTransform* r = ref.get()) r->SetSizeDelta(Engine::Vector2::Lerp(from, to, Engine::Mathf::Clamp01(t)));
}
}  // namespace

void UIRecordCrateController::Init() {
    _canvas = GetComponentInParent<Engine::Canvas>(true);
    _isInit = true;
}

void UIRecordCrateController::Show() {
    IsFullyOpen = false;
    if (AudioSystem::AudioEventTrigger* sound = audioOpen.get()) sound->OnPlay(gameObject());
    _loadingRecord = false;
    gameObject()->SetActive(true);
    Init();
    Engine::Canvas* canvas = _canvas.get();
    const float height = canvas ? canvas->pixelRect().height / std::max(1e-6f, canvas->scaleFactor()) : 0.0f;
    Engine::Ref<Engine::RectTransform> background(backgroundTransform.get());
    Engine::Ref<UIRecordCrateController> self(this);
    Ticker::Tween(
        0.5f, &Heddlow::Utilities::Easing::SineEaseOut,
        [background, height](float t) { Resize(background, {0.0f, 0.0f}, {0.0f, height}, t); },
        [self] {
            if (UIRecordCrateController* crate = self.get()) crate->IsFullyOpen = true;
        });
    if (Engine::RectTransform* records = recordsPanel.get()) records->gameObject()->SetActive(true);
    _isOpen = true;
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
}

void UIRecordCrateController::Hide(bool instant) {
    IsFullyOpen = false;
    if (instant) {
        if (Engine::RectTransform* background = backgroundTransform.get()) background->SetSizeDelta({0.0f, 0.0f});
        if (Engine::RectTransform* records = recordsPanel.get()) records->gameObject()->SetActive(false);
        return;
    }
    if (AudioSystem::AudioEventTrigger* sound = audioClose.get()) sound->OnPlay(gameObject());
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    _isOpen = false;
    Engine::Debug::Log("close record crate");
    Engine::Ref<Engine::RectTransform> background(backgroundTransform.get());
    Engine::Ref<Engine::RectTransform> records(recordsPanel.get());
    Ticker::DelayedAction(0.25f, [background, records] {
        const Engine::Vector2 from = background.get() ? background->sizeDelta() : Engine::Vector2();
        Ticker::Tween(
            0.65f, &Heddlow::Utilities::Easing::SineEaseIn,
            [background, from](float t) { Resize(background, from, {0.0f, 0.0f}, t); },
            [records] {
                if (Engine::RectTransform* r = records.get()) r->gameObject()->SetActive(false);
            });
    });
}

void UIRecordCrateController::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void UIRecordCrateController::OnControllerButton(XPlatButton, bool) {}

void UIRecordCrateController::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
