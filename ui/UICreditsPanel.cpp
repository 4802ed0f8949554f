#include "ui/UICreditsPanel.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UICreditsPanel)

using Heddlow::Utilities::Ticker;

void UICreditsPanel::Show() {
    if (AudioSystem::AudioEventTrigger* music = audioCredits.get()) music->OnPlay(gameObject());
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    _isExiting = false;
    if (Engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0.0f;
        Engine::Ref<Engine::CanvasGroup> ref(group);
        Ticker::Tween(1.0f, [ref](float t) {
            if (Engine::CanvasGroup* g = ref.get()) g->alpha = Engine::Mathf::Clamp01(t);
        });
    }
    gameObject()->SetActive(true);
    _timer = 0.0f;
    if (Engine::RectTransform* rect = creditsRect.get()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void UICreditsPanel::Hide() {
    gameObject()->SetActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void UICreditsPanel::Exit() {
    if (_isExiting) return;
    if (AudioSystem::AudioEventTrigger* music = audioCredits.get()) music->OnStop(gameObject());
    _isExiting = true;
    Engine::Ref<Engine::CanvasGroup> ref(canvasGroup.get());
    Ticker::Tween(
        1.0f,
        [ref](float t) {
            if (Engine::CanvasGroup* g = ref.get()) g->alpha = 1.0f - Engine::Mathf::Clamp01(t);
        },
        [] {
            if (UIGroupBase* group = UIHandler::CurrentUI()) group->HideCredits();
        });
}

float UICreditsPanel::GetFullHeight() const {
    float height = 0.0f;
    for (const auto& ref : contentRects)
        if (const Engine::RectTransform* rect = ref.get()) height += rect->sizeDelta().y;
    return height;
}

void UICreditsPanel::LateUpdate() {
    Engine::RectTransform* rect = creditsRect.get();
    if (!rect) return;
    if (rect->anchoredPosition().y > GetFullHeight() - 80.0f) return;
    _timer += Engine::Time::deltaTime();
    if (_timer < scrollDelayDuration) return;
    rect->SetAnchoredPosition(rect->anchoredPosition() + Engine::Vector2(0.0f, Engine::Time::deltaTime() * scrollSpeed));
}

void UICreditsPanel::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void UICreditsPanel::OnControllerButton(XPlatButton button, bool state) {
    if (_timer >= 1.0f && state && (button == XPlatButton::Settings || button == XPlatButton::Back)) Exit();
}

void UICreditsPanel::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
