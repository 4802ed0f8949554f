/*
 * Closes the intro and hands over to the galaxy view. Entry registers the completed intro,
 * switches the planet off and shows the explosion; the updates play its timeline once the delay
 * has passed, and OnExplode makes the change to the sun selection. Progress is thus registered
 * before the explosion has run.
 */
#include "flow/states/StateIntroComplete.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"

namespace Zephyn {

namespace {

Planet* CurrentPlanet() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentPlanet() : nullptr;
}

}  // namespace

void StateIntroComplete::OnEnterState() {
    CameraController* camera = CameraController::Instance();
    // Read before ActivateExplosion, which sets a new orthographic size.
    if (camera && camera->Camera()) _initialZoom = camera->Camera()->orthographicSize;
    if (Planet* planet = CurrentPlanet()) planet->StopMusic();
    if (ProgressHandler* progress = ProgressHandler::Instance()) progress->RegisterCompletedIntro();
    ActivateExplosion();
}

// Viewport 0.5, 0.5 is the middle of the view, and 100.5 is the distance in front of the camera.
// Without a main camera the explosion stays where it is.
void StateIntroComplete::PlaceExplosion() {
    Engine::GameObject* explosion = introExplosion.get();
    const Engine::Camera* main = Engine::Camera::main();
    if (explosion && main) explosion->transform()->SetPosition(main->ViewportToWorldPoint(Engine::Vector3(0.5f, 0.5f, 100.5f)));
}

void StateIntroComplete::ActivateExplosion() {
    if (Planet* planet = CurrentPlanet()) {
        planet->SetPlanetActive(false);
        planet->gameObject()->SetActive(false);
    }
    // Placed before it is activated, so it does not show up at its old position first.
    PlaceExplosion();
    if (Engine::GameObject* explosion = introExplosion.get()) explosion->SetActive(true);
    if (CameraController* camera = CameraController::Instance()) camera->SetOrthoSize(200.0f);
}

void StateIntroComplete::OnStateUpdate(float stateTime) {
    if (stateTime < delay) return;
    if (Engine::PlayableDirector* director = introTimeline.get()) director->Play();
    // Placed again on these updates so that it stays centred if the camera moves.
    PlaceExplosion();
}

void StateIntroComplete::OnExplode() {
    if (CameraController* camera = CameraController::Instance()) camera->SetOrthoSize(200.0f);
    if (Planet* planet = CurrentPlanet()) planet->SetPlanetActive(false);
    GameHandler* root = GameHandler::UnsafeInstance();
    if (root) root->SetCurrentPuzzle(nullptr);
    if (GalaxyManager* galaxy = GalaxyManager::Instance()) galaxy->EnterGalaxy();
    if (root) root->ChangeState<StateSunSelect>();
}

void StateIntroComplete::OnExitState() {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateIntroComplete)
