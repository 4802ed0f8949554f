/*
 * Shows one focused planet and hides the others, then waits for a tap, pinch or controller button
 * to leave by ZoomToPlanet or ZoomBack. SetFocusedPlanet has to come before entry, because
 * OnEnterState splits the loaded planets by it. Both ways out share the _zooming flag, which entry
 * clears, so several inputs arriving together cause a single leave. The ambience started on entry
 * is remembered, so that leaving stops the same trigger.
 */
#include "flow/states/StatePlanetInfo.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "foundation/input/InputHandler.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"
#include "world/VisualsManager.h"

namespace Zephyn::GameStates {

using Engine::Vector2;
using Heddlow::InputHandler;

namespace {

// Collects the non-null planets of the current system; the list is empty without a handler or a
// system, so loops over it simply do nothing.
std::vector<Planet*> LoadedPlanets() {
    std::vector<Planet*> planets;
    GameHandler* root = GameHandler::UnsafeInstance();
    if (SunSystem* system = root ? root->CurrentSunSystem() : nullptr)
        for (const auto& p : system->LoadedPlanets())
            if (Planet* planet = p.get()) planets.push_back(planet);
    return planets;
}

}  // namespace

void StatePlanetInfo::SetFocusedPlanet(Planet* planet) { _focusedPlanet = planet; }

void StatePlanetInfo::OnEnterState() {
    GameHandler* root = GameHandler::Instance();
    root->SetCurrentPuzzle(nullptr);
    VisualsManager::Instance()->SetAmbientOcclusionActive(true);
    Planet* focused = _focusedPlanet.get();
    for (Planet* planet : LoadedPlanets()) {
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ZoomToPlanetInfo();
        // With no focused planet this matches nothing, and every loaded planet is hidden.
        if (planet == focused) {
            planet->StopAnimationTrackers();
            planet->SetFocused(true);
        } else {
            planet->SetHidden(true);
        }
    }
    if (CameraController* camera = CameraController::Instance())
        camera->ChangeCameraMode(CameraController::CameraMode::PlanetPreview);
    // Reopens the way out for this visit; it was left set by the previous leave.
    _zooming = false;
    InputHandler::AttachPinchReceiver(this, 0);
    InputHandler::AttachControllerReceiver(this, 0);
    InputHandler::AttachTapReceiver(this, 0);

    PlanetDataObject* data = focused ? focused->planetDataObject.get() : nullptr;
    // Stays empty when there is no focused planet or no data for it, and the warning below is then
    // logged as well.
    _currentAmbienceTrigger = data ? data->planetAmbienceTrigger : Engine::Ref<AudioSystem::AudioEventTrigger>();
    if (AudioSystem::AudioEventTrigger* ambience = _currentAmbienceTrigger.get())
        ambience->OnPlay(gameObject());
    else
        Engine::Debug::LogWarning("sun has no ambience audio");
    if (AudioSystem::AudioEventTrigger* focusIn = focusInTrigger.get()) focusIn->OnPlay(gameObject());
}

void StatePlanetInfo::TapStart(Vector2 position) {
    const float width = float(Engine::Screen::width());
    const float height = float(Engine::Screen::height());
    // Remembers whether the touch began in the text area, so that TapEnd ignores it wherever it
    // ends. In portrait that is the whole strip below a quarter of the height; in landscape only
    // its right quarter. On a 2000 by 1000 screen a touch at (1600, 200) counts as text, one at
    // (1000, 200) does not.
    const bool lowQuarter = position.y < 0.25f * height;
    _textSwiping = UI::UIHandler::IsLandScape() ? lowQuarter && position.x > 0.75f * width : lowQuarter;
}

void StatePlanetInfo::TapEnd(Vector2 position) {
    // A touch released in the first quarter second is ignored, which covers one already down when
    // the state was entered.
    if (StateTime() < 0.25f || _textSwiping) return;
    const float width = float(Engine::Screen::width());
    const Vector2 centre(width * 0.5f, float(Engine::Screen::height()) * 0.5f);
    // In portrait, a width of 1000 gives a radius of 500, so the circle reaches both side edges;
    // in landscape, a width of 2000 gives 400.
    const float radius = UI::UIHandler::IsLandScape() ? width / 5.0f : width / 2.0f;
    if (Vector2::Distance(position, centre) < radius)
        ZoomToPlanet();
    else
        ZoomBack();
}

void StatePlanetInfo::ZoomToPlanet() {
    if (_zooming) return;
    _zooming = true;
    if (AudioSystem::AudioEventTrigger* ambience = _currentAmbienceTrigger.get()) ambience->OnStop(gameObject());
    Planet* focused = _focusedPlanet.get();
    if (!focused || !focused->UnLocked()) return;
    Engine::Haptics::SoftImpact();
    GameHandler* root = GameHandler::Instance();
    // The style can be null: the sun colour and fog settings then stay as they are, though fog is
    // still enabled.
    const PlanetStyleObject* style = focused->PlanetStyleObject();
    if (SunSystem* system = root->CurrentSunSystem(); system && style) system->SetSunColor(style->sunColor, 2.0f);
    // The planet is made the active one before the change to puzzle selection.
    root->ActivatePlanet(focused);
    root->ChangeState<StatePuzzleSelect>();
    VisualsManager* visuals = VisualsManager::Instance();
    visuals->EnableFog();
    if (style) visuals->SetFogSettings(style->fogSettings);
    if (AudioSystem::AudioEventTrigger* zoomIn = zoomInTrigger.get()) zoomIn->OnPlay(gameObject());
    if (CameraController* camera = CameraController::Instance()) {
        camera->FadeOutSunSystemBackground();
        camera->SetPlanetBackground();
    }
    _focusedPlanet.Reset();
}

void StatePlanetInfo::ZoomBack() {
    if (_zooming) return;
    _zooming = true;
    // Undoes the ring zoom that OnEnterState applied to each loaded planet.
    for (Planet* planet : LoadedPlanets())
        if (OrbitPlanet* ring = planet->OrbitPlanet()) ring->ZoomFromPlanetInfo();
    _focusedPlanet.Reset();
    GameHandler* root = GameHandler::Instance();
    root->ChangeState<StatePlanetSelect>();
    if (SunSystem* system = root->CurrentSunSystem()) system->RevealPlanetsFromZoomedPlanet();
    if (AudioSystem::AudioEventTrigger* focusOut = focusOutTrigger.get()) focusOut->OnPlay(gameObject());
}

void StatePlanetInfo::PinchEnd(float distance) {
    // Only a clearly negative distance goes back: -8 does, while -5 or 3 does nothing.
    if (distance < -5.0f) ZoomBack();
}

void StatePlanetInfo::OnControllerButton(XPlatButton button, bool pressed) {
    // Ignores buttons during the first tenth of a second. After that Primary acts on the press
    // only, while Retry and Back act on press and release alike, the second being absorbed by
    // _zooming.
    if (StateTime() < 0.1f) return;
    if (button == XPlatButton::Primary && pressed)
        ZoomToPlanet();
    else if (button == XPlatButton::Retry || button == XPlatButton::Back)
        ZoomBack();
}

void StatePlanetInfo::OnExitState() {
    InputHandler::RemoveTapReceiver(this);
    InputHandler::RemovePinchReceiver(this);
    InputHandler::RemoveControllerReceiver(this);
    // On the way back this is what stops the ambience; ZoomToPlanet has already stopped it by
    // itself.
    if (AudioSystem::AudioEventTrigger* ambience = _currentAmbienceTrigger.get()) ambience->OnStop(gameObject());
}

}  // namespace Zephyn::GameStates

ZE_REGISTER(Zephyn::GameStates::StatePlanetInfo)
