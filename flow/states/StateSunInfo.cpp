/*
 * Focuses the galaxy on its current sun and takes input only once that sun has arrived. From there
 * ZoomBack returns to StateSunSelect, while BumpAndZoom waits a moment and calls ZoomToSun, which
 * loads the sun's system and enters StatePlanetSelect from the load's callback. The _zooming flag
 * ties the inputs together: once a tap or button has started either path, later input is refused.
 * Callbacks hold a Ref to this state and test it before use.
 */
#include "flow/states/StateSunInfo.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/OrbitSun.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"
#include "world/TransitionStars.h"

namespace Zephyn {

namespace {

bool SettingsMenuOpen() {
    const UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
    return ui && ui->SettingsMenuActive();
}

// Looks the sun up afresh on each call and gives null when there is no galaxy, so callers test the
// result or pass it to code that does.
SunObject* CurrentSun() {
    const GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    return galaxy ? galaxy->CurrentSun() : nullptr;
}

}  // namespace

void StateSunInfo::OnEnterState() {
    if (TransitionStars* stars = TransitionStars::Instance()) stars->ZoomToSunInfo(1.0f);
    // The same state object is entered again on later visits, so the flags of the last visit are
    // cleared before the new focus starts.
    _zooming = false;
    _stateTime = 0.0f;
    _systemLoaded = false;
    _arrived = false;
    Engine::Ref<StateSunInfo> self(this);
    GalaxyManager::Instance()->FocusOnSun(CurrentSun(), [self] {
        if (StateSunInfo* state = self.get()) state->OnSunArrived();
    });
}

void StateSunInfo::OnSunArrived() {
    // A sun that arrives after the view was left must not hand this state the input.
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root || root->GetCurrentState() != this) return;
    _arrived = true;
    Heddlow::InputHandler::AttachPinchReceiver(this, 0);
    Heddlow::InputHandler::AttachTapReceiver(this, 0);
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    const SunObject* sun = CurrentSun();
    const SunSystemDataObject* data = sun ? sun->sunSystemData.get() : nullptr;
    AudioSystem::AudioEventTrigger* ambience = data ? data->planetSelectAmbienceTrigger.get() : nullptr;
    // The receivers are attached above this check, so a sun without ambience is silent but can
    // still be tapped or left.
    if (!ambience) {
        Engine::Debug::LogWarning("sun has no ambience audio");
        return;
    }
    // Kept so that ZoomBack stops the very trigger started here, on the same game object, without
    // asking the galaxy for its current sun again.
    _currentAmbienceTrigger = ambience;
    ambience->OnPlay(root->gameObject());
}

void StateSunInfo::OnStateUpdate(float stateTime) {
    // The copy stands still while the settings menu is open; TapEnd compares it with TapGuard.
    if (!SettingsMenuOpen()) _stateTime = stateTime;
}

void StateSunInfo::TapStart(Engine::Vector2) {}
void StateSunInfo::TapUpdate(Engine::Vector2) {}

void StateSunInfo::TapEnd(Engine::Vector2 position) {
    ProgressHandler* progress = ProgressHandler::Instance();
    // A tap is dropped during the first play, under the settings menu, while a zoom is under way,
    // or in the first 0.2 s of the view.
    if ((progress && progress->FirstPlay()) || SettingsMenuOpen() || _zooming || _stateTime < TapGuard) return;
    if (AudioSystem::AudioEventTrigger* sound = tapSunTrigger.get()) sound->OnPlay(gameObject());
    _zooming = true;
    const float width = float(Engine::Screen::width());
    const Engine::Vector2 centre(width * 0.5f, float(Engine::Screen::height()) * 0.5f);
    // The reach is a radius around the screen centre. On a 1920 by 1080 landscape screen it is 480
    // pixels, so a tap at (1500, 540), 540 pixels from the centre, goes back. On a 1080 pixel wide
    // portrait screen it is 540.
    const float reach = UI::UIHandler::IsLandScape() ? width * 0.25f : width * 0.5f;
    if (Engine::Vector2::Distance(position, centre) > reach)
        ZoomBack();
    else
        BumpAndZoom();
}

// Callers set _zooming first, so nothing else starts during the 0.5 s wait. The sun is looked up
// again when the delay ends, and ZoomToSun copes with a null one.
void StateSunInfo::BumpAndZoom() {
    if (SunObject* sun = CurrentSun()) sun->Bump();
    Engine::Ref<StateSunInfo> self(this);
    Heddlow::Utilities::Ticker::DelayedAction(BumpDelay, [self] {
        if (StateSunInfo* state = self.get()) state->ZoomToSun(CurrentSun());
    });
}

void StateSunInfo::PinchStart() {}
void StateSunInfo::PinchUpdate(float) {}

void StateSunInfo::PinchEnd(float amount) {
    // During the bump or the load a pinch would return to the galaxy while the pending load still
    // opens the planet selection from it.
    if (_zooming) return;
    // Closing fingers give negative amounts: -8 leaves the view, while exactly -5 or an opening
    // pinch keeps it.
    if (amount < PinchBackThreshold) ZoomBack();
}

void StateSunInfo::OnControllerAnalog(XPlatButton, Engine::Vector2, Engine::Vector2) {}

void StateSunInfo::OnControllerButton(XPlatButton button, bool state) {
    // Only the press counts; the release arrives with state false and is ignored.
    if (_zooming || !state) return;
    if (button == XPlatButton::Primary) {
        _zooming = true;
        BumpAndZoom();
        if (AudioSystem::AudioEventTrigger* sound = tapSunTrigger.get()) sound->OnPlay(gameObject());
    } else if (button == XPlatButton::Back) {
        _zooming = true;
        ZoomBack();
    }
}

void StateSunInfo::ZoomBack() {
    if (TransitionStars* stars = TransitionStars::Instance()) stars->ZoomToSunSelect(0.5f);
    GalaxyManager* galaxy = GalaxyManager::Instance();
    // Every sun is reset, not just the picked one, because StateSunSelect::GotoSunInfo zoomed the
    // rings of them all.
    for (const Engine::Ref<SunObject>& s : galaxy->suns) {
        SunObject* sun = s.get();
        if (!sun) continue;
        if (OrbitSun* ring = sun->orbitSun.get()) ring->SetZoomFromSunInfo();
        sun->SetFocus(false);
    }
    GameHandler* root = GameHandler::UnsafeInstance();
    // A system may still be loaded from an earlier visit; it is set to track its own sun's holder
    // in the galaxy again.
    if (SunSystem* system = root ? root->CurrentSunSystem() : nullptr)
        if (SunObject* sun = galaxy->GetSunObject(system)) system->SetTrackTarget(sun->sunGFXHolder.get());
    if (root) root->ChangeState<StateSunSelect>();
    if (AudioSystem::AudioEventTrigger* sound = zoomOutTrigger.get()) sound->OnPlay(gameObject());
    // The fallback object is used only when the handler is gone; otherwise the stop goes to the
    // object the sound was started on.
    if (AudioSystem::AudioEventTrigger* ambience = _currentAmbienceTrigger.get())
        ambience->OnStop(root ? root->gameObject() : gameObject());
}

void StateSunInfo::ZoomToSun(SunObject* sun) {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!sun || !sun->sunSystem.get() || !root) {
        // Left zooming, the view would refuse every tap and button until a pinch.
        Engine::Debug::LogWarning("sun has no sun system to load");
        _zooming = false;
        return;
    }
    Engine::Haptics::SoftImpact();
    if (auto* pad = dynamic_cast<UI::UIGroupSwitch*>(UI::UIHandler::CurrentUI())) pad->HideLegend();
    if (TransitionStars* stars = TransitionStars::Instance()) stars->ZoomToPlanetSelect();
    Engine::Ref<StateSunInfo> self(this);
    // The callback colours the system from the sun picked here, even if the galaxy's current sun
    // has changed by the time the load ends.
    Engine::Ref<SunObject> picked(sun);
    root->ActivateSunSystem(sun->sunSystem.get(), true, false, true, [self, picked] {
        StateSunInfo* state = self.get();
        GameHandler* root = GameHandler::UnsafeInstance();
        // Either may be gone when the load completes, and nothing below can run without both.
        if (!state || !root) return;
        if (TransitionStars* stars = TransitionStars::Instance()) stars->StopTransition();
        Engine::Haptics::SoftImpact();
        state->_systemLoaded = true;
        if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->ZoomSystemLogo();
        if (AudioSystem::AudioEventTrigger* sound = state->zoomInTrigger.get()) sound->OnPlay(state->gameObject());
        GalaxyManager::Instance()->Hide();
        if (SunSystem* system = root->CurrentSunSystem()) {
            // The system is made active and its planets hidden before the reveal, so the reveal
            // starts from hidden planets.
            system->gameObject()->SetActive(true);
            system->HidePlanets(true);
            system->RevealPlanetsFromSunSelect();
            if (const SunObject* s = picked.get())
                if (const SunSystemDataObject* data = s->sunSystemData.get()) system->SetSunColor(data->defaultSunColor);
            if (Engine::GameObject* sunObject = system->sunObject.get())
                sunObject->transform()->SetLocalScale(Engine::Vector3(30, 30, 30));
        }
        // Set before the change, so the planet selection can read the flag while it is being
        // entered.
        if (auto* planetSelect = root->GetStateOfType<GameStates::StatePlanetSelect>())
            planetSelect->SetCameFromSunSelect(true);
        if (CameraController* camera = CameraController::Instance()) camera->FadeOutGalaxyBackground(2.0f);
        root->ChangeState<GameStates::StatePlanetSelect>();
    });
}

// Also runs when the view is left before the sun arrived, in which case OnSunArrived attaches
// nothing later because this state is no longer current.
void StateSunInfo::OnExitState() {
    Heddlow::InputHandler::RemoveTapReceiver(this);
    Heddlow::InputHandler::RemovePinchReceiver(this);
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunInfo)
