/*
 * Runs the credits from opening to closing. Show changes the music, takes controller input, fades
 * the panel in and resets the scroll, after which LateUpdate moves the text until it is nearly
 * through. Exit, called by the zoom button or a controller button, fades out and then asks the
 * owning group to hide the credits.
 */
#include "ui/UICreditsPanel.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UICreditsLocalizeRoles.h"
#include "ui/UIGroupBase.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UICreditsPanel)

using Heddlow::Utilities::Ticker;

void UICreditsPanel::Show() {
    // Opened from the settings, so the state before them is the view whose music gives way.
    if (GameHandler* root = GameHandler::UnsafeInstance()) {
        Heddlow::StateMachine::StateBase* before = root->PreviousState();
        if (auto* galaxy = dynamic_cast<StateSunSelect*>(before)) galaxy->StopAmbienceAudio();
        else if (auto* planet = dynamic_cast<GameStates::StatePuzzleSelect*>(before)) planet->StopPlanetAudio();
    }
    if (AudioSystem::AudioEventTrigger* music = audioCredits.get()) music->OnPlay(gameObject());
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    _isExiting = false;
    UIGroupBase* owner = GetComponentInParent<UIGroupBase>(true);
    // The group above this panel in the hierarchy is preferred; the current one is the fallback.
    _group = Engine::Ref<UIGroupBase>(owner ? owner : UIHandler::CurrentUI());
    // Null when the current layout is not a pointer group; the zoom button is then left alone
    // throughout.
    _pointerUI = Engine::Ref<UIGroupPointer>(dynamic_cast<UIGroupPointer*>(UIHandler::CurrentUI()));
    if (UICreditsLocalizeRoles* roles = creditsLocalizeRoles.get()) roles->Localize();
    UIZoomButton* zoom = _pointerUI ? _pointerUI->uiZoomButton.get() : nullptr;
    if (zoom && !GameManager::InControllerMode()) zoom->Hide();
    // The offer lapses when the credits close first: it would show the zoom button of whatever
    // state is current then, bound to an exit already spent.
    const int generation = ++_offerGeneration;
    Engine::Ref<UICreditsPanel> self(this);
    Ticker::DelayedAction(ZoomOfferSeconds, [self, generation] {
        UICreditsPanel* credits = self.get();
        if (!credits || credits->_offerGeneration != generation || credits->_isExiting) return;
        UIGroupPointer* touch = credits->_pointerUI.get();
        UIZoomButton* button = touch ? touch->uiZoomButton.get() : nullptr;
        // Asked again because the player may have switched to a controller during the wait.
        if (!button || GameManager::InControllerMode()) return;
        button->onTap = [self] {
            if (UICreditsPanel* c = self.get()) c->Exit();
        };
        button->Show(0.0f);
    });
    if (Engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0.0f;
        Engine::Ref<Engine::CanvasGroup> ref(group);
        Ticker::Tween(1.0f, [ref](float t) {
            if (Engine::CanvasGroup* g = ref.get()) g->alpha = Engine::Mathf::Clamp01(t);
        });
    }
    gameObject()->SetActive(true);
    // Two clocks restart here: _timer holds back the scrolling, _shownSeconds holds back the
    // controller buttons.
    _timer = 0.0f;
    _shownSeconds = 0.0f;
    if (Engine::RectTransform* rect = creditsRect.get()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

// Undoes the activation and the controller registration made by Show; OnDestroy repeats the
// removal for a panel destroyed without Hide.
void UICreditsPanel::Hide() {
    gameObject()->SetActive(false);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

void UICreditsPanel::Exit() {
    // The fade lasts a second, and further presses during it would start more fades and hide the
    // credits again.
    if (_isExiting) return;
    if (AudioSystem::AudioEventTrigger* music = audioCredits.get()) music->OnStop(gameObject());
    _isExiting = true;
    ++_offerGeneration;
    if (UIGroupPointer* touch = _pointerUI.get())
        if (UIZoomButton* zoom = touch->uiZoomButton.get()) zoom->Hide();
    Engine::Ref<Engine::CanvasGroup> ref(canvasGroup.get());
    // Hidden on the group that opened them: after a layout switch the current group is another,
    // and the opener would keep its credits flag and a menu that never answers again.
    Engine::Ref<UIGroupBase> owner = _group;
    Ticker::Tween(
        1.0f,
        [ref](float t) {
            if (Engine::CanvasGroup* g = ref.get()) g->alpha = 1.0f - Engine::Mathf::Clamp01(t);
        },
        [owner] {
            if (UIGroupBase* group = owner.get()) group->HideCredits();
            else if (UIGroupBase* current = UIHandler::CurrentUI()) current->HideCredits();
        });
}

// Adds up the heights of the content blocks, skipping null entries; gaps between blocks are not
// counted.
float UICreditsPanel::GetFullHeight() const {
    float height = 0.0f;
    for (const auto& ref : contentRects)
        if (const Engine::RectTransform* rect = ref.get()) height += rect->sizeDelta().y;
    return height;
}

void UICreditsPanel::LateUpdate() {
    // Counted before the returns below, so the controller buttons start to work even without a
    // credits rectangle or after the scrolling has ended.
    _shownSeconds += Engine::Time::deltaTime();
    Engine::RectTransform* rect = creditsRect.get();
    if (!rect) return;
    // With 2000 units of content the scrolling ends once y is past 1920. The height is summed anew
    // each frame, so content that changes size is followed.
    if (rect->anchoredPosition().y > GetFullHeight() - 80.0f) return;
    _timer += Engine::Time::deltaTime();
    if (_timer < scrollDelayDuration) return;
    // Scaled by frame time to keep the speed independent of the frame rate: 0.02 s at a speed of
    // 50 moves the text 1 unit.
    rect->SetAnchoredPosition(rect->anchoredPosition() + Engine::Vector2(0.0f, Engine::Time::deltaTime() * scrollSpeed));
}

// Stick input is ignored; the scroll position follows time alone.
void UICreditsPanel::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void UICreditsPanel::OnControllerButton(XPlatButton button, bool state) {
    // Buttons count from one second after Show, and just for calls with state true.
    if (_shownSeconds >= 1.0f && state && (button == XPlatButton::Settings || button == XPlatButton::Back)) Exit();
}

void UICreditsPanel::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
