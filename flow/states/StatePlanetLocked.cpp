/*
 * Pops up the layout's locked prompt, growing it from almost nothing, and returns to planet
 * selection once it is dismissed. The OK button and the input polled in OnStateUpdate both end in
 * Cancel, which acts once per visit. OnEnterState fetches the prompt, so SetFocusedPlanet has to
 * follow it for the text to reach the prompt of this visit. Leaving shrinks the prompt and hides
 * it afterwards.
 */
#include "flow/states/StatePlanetLocked.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UIPlanetLockedPrompt.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"

namespace Zephyn::GameStates {

using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

// Tolerates a prompt that is gone, since tweens keep calling this over later frames.
void SetScale(const Engine::Ref<UI::UIPlanetLockedPrompt>& prompt, float scale) {
    if (UI::UIPlanetLockedPrompt* p = prompt.get()) p->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

}  // namespace

void StatePlanetLocked::OnEnterState() {
    _didSelect = false;
    UI::UIGroupBase* layout = UI::UIHandler::CurrentUI();
    _lockedPrompt = layout ? layout->lockedPrompt : Engine::Ref<UI::UIPlanetLockedPrompt>();
    UI::UIPlanetLockedPrompt* prompt = _lockedPrompt.get();
    if (!prompt) return;
    // The prompt binds its OK button to OnOK while it shows, so the action is set first: set after,
    // the button would run the previous visit's action, or none on the first visit.
    Engine::Ref<StatePlanetLocked> self(this);
    prompt->OnOK = [self] {
        if (StatePlanetLocked* state = self.get()) state->Cancel();
    };
    prompt->Show();
    // Starts tiny, so the prompt does not appear at full size before the tween's first step.
    SetScale(_lockedPrompt, 0.01f);
    Engine::Ref<UI::UIPlanetLockedPrompt> grown = _lockedPrompt;
    Ticker::Tween(0.35f, Easing::SineEaseOut, [grown](float t) { SetScale(grown, t); });
}

void StatePlanetLocked::SetFocusedPlanet(Planet* planet) {
    if (!planet) return;
    const Planet::RequiredPlanetData* required = planet->GetRequiredPlanetToUnlock();
    const PlanetDataObject* requiredData = required ? required->planetDataObject.get() : nullptr;
    // Records the encounter with two systems: the current one, possibly null, and the one holding
    // the planet that must be completed first. Without a required planet only the log line is
    // written, but the prompt still gets its text.
    if (requiredData) {
        GameHandler* root = GameHandler::Instance();
        SunSystem* system = root->CurrentSunSystem();
        GalaxyManager::Instance()->SetDidEncounterLockedPlanet(true, system ? system->sunSystemData.get() : nullptr,
                                                               requiredData->parentSunSystem.get());
    } else {
        Engine::Debug::Log("!!!!!!!!!!!!ERROR!!!!!!!!!!!!!!! target planet is null");
    }
    if (UI::UIPlanetLockedPrompt* prompt = _lockedPrompt.get()) prompt->SetLockedText(planet);
}

void StatePlanetLocked::OnStateUpdate(float stateTime) {
    // Input is ignored for the first half second, so the press that led here cannot dismiss the
    // prompt at once.
    if (stateTime < 0.5f) return;
    XPlatInputManager* input = XPlatInputManager::Instance();
    if (Engine::Input::GetMouseButtonDown(0) || input->IsButtonDown(XPlatButton::Primary) ||
        input->IsButtonDown(XPlatButton::Back))
        Cancel();
}

void StatePlanetLocked::Cancel() {
    // The OK button and the polled press can both report the same click; the second call stops
    // here.
    if (_didSelect) return;
    _didSelect = true;
    if (GameHandler* root = GameHandler::UnsafeInstance()) root->ChangeState<StatePlanetSelect>();
}

void StatePlanetLocked::OnExitState() {
    // The tween callbacks hold their own reference to the prompt and need nothing from this state,
    // which is already being left.
    Engine::Ref<UI::UIPlanetLockedPrompt> prompt = _lockedPrompt;
    if (!prompt) return;
    // The scale runs from 1 down to 0, for example 0.75 at t = 0.25. Hide waits for the end, as
    // hiding at once would cut the shrinking short.
    Ticker::Tween(
        0.25f, Easing::ExpoEaseIn, [prompt](float t) { SetScale(prompt, 1.0f - t); },
        [prompt] {
            if (UI::UIPlanetLockedPrompt* p = prompt.get()) p->Hide();
        });
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetLocked)
