/*
 * Opens the layout's crate panel on entry and turns the player's choice into one of two ways out:
 * back to a selection state, or on to jam mode with a record's planet. Two flags gate these ways:
 * _loading stays up from a record's request until that load fails or the crate is entered again,
 * _closing from an accepted close until the next entry. OpenRecord hands a callback to the game
 * handler, and OnSunSystemActivated does the rest once the system is current, setting up planet,
 * camera, sun and visuals before the change to StateJamMode.
 */
#include "jam/states/StateRecordCrate.h"

#include <string>

#include "audio/AudioEventTrigger.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputHandler.h"
#include "jam/states/StateJamMode.h"
#include "ui/UIGroupBase.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIRecordCrateController.h"
#include "ui/UISettingsButton.h"
#include "ui/UIZoomButton.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"
#include "world/VisualsManager.h"

using namespace Engine;
using Heddlow::StateMachine::StateBase;

namespace Zephyn {

namespace {
// Looked up afresh on each call, unlike _pointerUI, which is fixed on entry; null without a UI
// handler.
UI::UIGroupBase* CurrentLayout() {
    const UI::UIHandler* ui = UI::UIHandler::Instance();
    return ui ? ui->UI() : nullptr;
}
}  // namespace

UI::UIRecordCrateController* StateRecordCrate::CratePanel() {
    UI::UIGroupBase* layout = CurrentLayout();
    return layout ? layout->recordCrateController.get() : nullptr;
}

// The lambda holds a Ref and checks it, so a tap that comes after the state is gone does nothing.
void StateRecordCrate::BindZoomButton() {
    UI::UIGroupPointer* pointer = _pointerUI.get();
    UI::UIZoomButton* zoom = pointer ? pointer->uiZoomButton.get() : nullptr;
    if (!zoom) return;
    Ref<StateRecordCrate> self(this);
    zoom->onTap = [self] {
        if (StateRecordCrate* crate = self.get()) crate->Close();
    };
}

void StateRecordCrate::OnEnterState() {
    _closing = false;
    UI::UIGroupBase* layout = CurrentLayout();
    if (layout) layout->ShowRecordCrate();
    // Null for any other kind of layout, and for none; the zoom and settings button code is then
    // skipped.
    _pointerUI = dynamic_cast<UI::UIGroupPointer*>(layout);
    if (UI::UIGroupPointer* pointer = _pointerUI.get())
        if (UI::UIZoomButton* zoom = pointer->uiZoomButton.get()) {
            zoom->Show(1.5f);
            BindZoomButton();
        }
    _loading = false;
    if (AudioSystem::AudioEventTrigger* ambience = recordCrateAmbience.get()) ambience->OnPlay(gameObject());
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    // Without a game handler, whatever SetPreviousState stored is kept.
    if (const GameHandler* root = GameHandler::UnsafeInstance()) _previousState = root->PreviousState();
}

void StateRecordCrate::OnStateUpdate(float stateTime) {
    if (stateTime < 1.0f) return;
    // The layout's own state handling may hide the zoom button after the crate showed it.
    UI::UIGroupPointer* pointer = _pointerUI.get();
    UI::UIZoomButton* zoom = pointer ? pointer->uiZoomButton.get() : nullptr;
    // A button already shown keeps its binding; only one that was hidden is shown again and
    // rebound to Close.
    if (!zoom || zoom->IsShown()) return;
    zoom->Show(0.0f);
    BindZoomButton();
}

void StateRecordCrate::OnControllerButton(XPlatButton button, bool pressed) {
    // Releases are ignored, and so is a press at 1.9 s. The zoom button has no such delay: its tap
    // goes straight to Close, which waits for the panel instead.
    if (!pressed || StateTime() < 2.0f) return;
    if (button == XPlatButton::Back || button == XPlatButton::Settings || button == XPlatButton::Retry) Close();
}

void StateRecordCrate::Close() {
    if (_loading || _closing) return;
    // A layout without a crate panel has nothing to wait for.
    if (const UI::UIRecordCrateController* panel = CratePanel(); panel && !panel->IsFullyOpen) return;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    // Raised only once a game handler is known. Set earlier, a close that could not change state
    // would block every later Close and OpenRecord until the crate is entered again.
    _closing = true;
    StateBase* previous = _previousState.get();
    if (previous && previous->IsA<GameStates::StatePlanetSelect>()) {
        root->ChangeState(previous);
        return;
    }
    // The crate is only offered in the two selection states; from anywhere else it goes to the
    // sun selection rather than stay closing forever.
    if (previous && previous->IsA<StateSunSelect>())
        root->ChangeState(previous);
    else
        root->ChangeState<StateSunSelect>();
    // Reached only on the way to sun selection; the planet selection branch has already returned.
    if (UI::UIGroupPointer* pointer = _pointerUI.get())
        if (UI::UISettingsButton* settings = pointer->settingsButton.get()) settings->Show(1.0f);
}

// Tests _closing but not _loading, because SetIsOpeningRecord may have raised _loading before this
// call.
void StateRecordCrate::OpenRecord(SunSystem* sunSystem, PlanetDataObject* planetDataObject) {
    if (_closing) return;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root || !sunSystem || !planetDataObject) {
        Debug::LogWarning("record crate: a record without its sun system or planet is not opened");
        // Lowered here because SetIsOpeningRecord may have raised it, and Close refuses while it
        // is up.
        _loading = false;
        if (UI::UIRecordCrateController* panel = CratePanel()) panel->OnRecordLoadFailed();
        return;
    }
    // From here until a failure, Close does nothing, so the player can't leave for a selection
    // state while the system loads.
    _loading = true;
    if (SunSystem* current = root->CurrentSunSystem()) current->HideSunSystem();
    // Both objects go into the callback as Refs, since it may run after this call has returned.
    Ref<StateRecordCrate> self(this);
    Ref<PlanetDataObject> planet(planetDataObject);
    root->ActivateSunSystem(sunSystem, true, false, false, [self, planet] {
        if (StateRecordCrate* crate = self.get()) crate->OnSunSystemActivated(planet.get());
    });
}

// Finds the record's planet by planetID among the loaded planets. The search does not stop at a
// match, so of two planets with the same ID the later one is taken.
void StateRecordCrate::OnSunSystemActivated(PlanetDataObject* planetDataObject) {
    GameHandler* root = GameHandler::UnsafeInstance();
    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    Planet* planet = nullptr;
    if (system && planetDataObject)
        for (const auto& loaded : system->LoadedPlanets())
            if (loaded && loaded->PlanetID() == planetDataObject->planetID) planet = loaded.get();
    if (!planet) {
        // Jam mode would start with no planet and the clock stopped: the crate stays open.
        Debug::LogWarning(std::string("record crate: the loaded sun system holds no planet ") +
                          (planetDataObject ? planetDataObject->planetID : "(none)") + "; the record is not opened");
        // The crate is still the current state, so Close has to work again and the panel has to
        // hear that its record failed.
        _loading = false;
        if (UI::UIRecordCrateController* panel = CratePanel()) panel->OnRecordLoadFailed();
        if (AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance()) clock->Play();
        return;
    }
    // A planet was found, so root and system were too; both are used without a check from here on.
    root->ActivatePlanet(planet);
    // Position and scale are relative to the planet's parent: at its origin, at three quarters of
    // full size.
    planet->transform()->SetLocalPosition(Vector3::zero);
    planet->transform()->SetLocalScale(Vector3::one * 0.75f);

    if (CameraController* camera = CameraController::Instance()) {
        camera->FadeOutSunSystemBackground(Vector2(0.5f, 0.5f), 1.0f);
        camera->FadeOutGalaxyBackground(2.0f);
        camera->ChangeCameraMode(CameraController::CameraMode::JamMode);
        camera->SetPlanetBackground();
        camera->SetCameraClipping(CameraController::CameraClippingStyles::PlanetSelect);
    }
    if (GalaxyManager* galaxy = GalaxyManager::UnsafeInstance()) {
        // The galaxy's current sun has to match the system just loaded, not the one shown before
        // the crate was opened.
        galaxy->SetCurrentSun(galaxy->GetSunObject(system));
        galaxy->Hide();
    }
    if (const SunSystemDataObject* data = system->sunSystemData.get()) system->SetSunColor(data->defaultSunColor);
    // A planet without a style object leaves fog, rim light and ambient occlusion as they were.
    if (PlanetStyleObject* style = planet->PlanetStyleObject())
        if (VisualsManager* visuals = VisualsManager::Instance()) {
            visuals->DisableFog();
            visuals->SetRimLight(style->rimLightSettings);
            visuals->RimLightGetPlanetCompositionData(style->GetCompositionOrbitAspectGroup().compositionGroupOrbit.compositionSettingsPlanet);
            visuals->SetAmbientOcclusionColor(style->ambientOcclusionColor);
        }

    root->ChangeState<StateJamMode>();
    // Jam mode is told which selection state lies behind the crate, since its own predecessor is
    // the crate. With any other previous state neither setter is called.
    if (StateJamMode* jam = root->GetStateOfType<StateJamMode>()) {
        const StateBase* previous = _previousState.get();
        if (previous && previous->IsA<StateSunSelect>())
            jam->SetCameFromSunSelect();
        else if (previous && previous->IsA<GameStates::StatePlanetSelect>())
            jam->SetCameFromPlanetSelect();
    }
    // The system is asked for again after the state change instead of reusing the pointer from
    // above.
    if (SunSystem* current = root->CurrentSunSystem())
        if (GameObject* sun = current->sunObject.get()) sun->SetActive(true);
}

// Undoes what entry set up: panel, ambience and controller receiver. The two flags are left as
// they are, and the next entry clears them.
void StateRecordCrate::OnExitState() {
    if (UI::UIGroupBase* layout = CurrentLayout()) layout->HideRecordCrate();
    if (AudioSystem::AudioEventTrigger* ambience = recordCrateAmbience.get()) ambience->OnStop(gameObject());
    Heddlow::InputHandler::RemoveControllerReceiver(this);
}

// Covers a state destroyed without being exited, so the input handler keeps no pointer to it.
void StateRecordCrate::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateRecordCrate)
