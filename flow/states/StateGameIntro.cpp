/*
 * Takes the player from the title through the intro into the first puzzle. OnEnterState covers the
 * screen and activates the first sun system, whose callback leads to OnSystemReady; that hands the
 * screen to the intro handler, whose onDone leads to IntroDone. IntroDone arranges planets,
 * camera, visuals and puzzle, then changes to the puzzle-solving state. The steps must run in this
 * order, because IntroDone works on the system activated at the start. Both callbacks look the
 * state up when called and do nothing if it is gone.
 */
#include "flow/states/StateGameIntro.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "flow/GameHandler.h"
#include "flow/IntroHandler.h"
#include "flow/states/StatePuzzleSolving.h"
#include "foundation/progress/ProgressHandler.h"
#include "puzzle/PuzzleController.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/OrbitPlanet.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"
#include "world/VisualsManager.h"

namespace Zephyn {

namespace {

UITransition* Transition() {
    UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
    return ui ? ui->transition.get() : nullptr;
}

void HideGameTitle() {
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->HideGameTitle();
}

}  // namespace

// The handler is kept once found; a failed lookup is tried again on the next call.
IntroHandler* StateGameIntro::Handler() {
    if (!_introHandler.get())
        if (Engine::GameObject* go = introHandlerRef.get()) _introHandler = go->GetComponent<IntroHandler>();
    return _introHandler.get();
}

// Kept in _camera, so OnExitState can switch on the same camera that OnSystemReady switched off.
Engine::Camera* StateGameIntro::GameCamera() {
    if (!_camera.get())
        if (CameraController* controller = CameraController::Instance()) _camera = controller->Camera();
    return _camera.get();
}

void StateGameIntro::OnEnterState() {
    if (GalaxyManager* galaxy = GalaxyManager::Instance()) galaxy->Hide();
    // The title is hidden from the fade's callback rather than here, as it is still on screen when
    // the fade begins.
    if (UITransition* transition = Transition()) transition->FadeTo(Engine::Color(0, 0, 0, 1), 1.0f, [] { HideGameTitle(); });
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->SetLoadingPanelActive(true);
    GameHandler* root = GameHandler::UnsafeInstance();
    if (!root) return;
    Engine::Ref<StateGameIntro> self(this);
    root->ActivateSunSystem(initialSunSystem.get(), true, false, false, [self] {
        if (StateGameIntro* state = self.get()) state->OnSystemReady();
    });
}

void StateGameIntro::OnSystemReady() {
    if (UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) ui->SetLoadingPanelActive(false);
    if (UITransition* transition = Transition()) transition->FadeTo(Engine::Color(0, 0, 0, 0), 0.5f, {});
    if (CameraController* camera = CameraController::Instance()) {
        camera->InitTransition();
        camera->SetOrthoSize(15.0f);
    }
    // The game's camera and light stay off while the intro plays; OnExitState switches both back
    // on.
    if (Engine::Camera* camera = GameCamera()) camera->gameObject()->SetActive(false);
    if (Engine::GameObject* light = normalLight.get()) light->SetActive(false);
    IntroHandler* handler = Handler();
    if (!handler) {
        // Play goes on without the pictures rather than leaving the player on a black screen.
        Engine::Debug::LogWarning("intro handler not found; skipping the intro");
        IntroDone();
        return;
    }
    Engine::Ref<StateGameIntro> self(this);
    handler->onDone = [self] {
        if (StateGameIntro* state = self.get()) state->IntroDone();
    };
    handler->Play();
}

// Prepares the first puzzle, whether the intro was played or skipped. A non-null system or planet
// implies a root, since both are read from it, which is why root is used unchecked in those
// branches. Missing pieces are passed over, and the state change near the end needs just a root.
void StateGameIntro::IntroDone() {
    GameHandler* root = GameHandler::UnsafeInstance();
    GalaxyManager* galaxy = GalaxyManager::Instance();
    CameraController* camera = CameraController::Instance();
    VisualsManager* visuals = VisualsManager::Instance();
    if (galaxy) galaxy->Init();
    HideGameTitle();

    SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
    const std::string firstPlanetID = initialPlanet.get() ? initialPlanet->PlanetID() : std::string();
    if (system) {
        for (const Engine::Ref<Planet>& p : system->LoadedPlanets()) {
            Planet* planet = p.get();
            if (!planet) continue;
            planet->Show();
            const PlanetDataObject* data = planet->planetDataObject.get();
            // The check for an empty ID keeps a planet without an ID from matching when no initial
            // planet is authored.
            if (data && !firstPlanetID.empty() && data->planetID == firstPlanetID) {
                root->ActivatePlanet(planet);
            } else {
                // Every other planet is placed at its idle position and hidden, leaving the first
                // one in view.
                if (OrbitPlanet* orbit = planet->OrbitPlanet()) orbit->SetPlanetPosition(planet->GetIdlePosition());
                planet->SetHidden(true);
            }
        }
    }
    if (galaxy) galaxy->Hide();
    // Read after the loop, since that is where the first planet is activated. It can still be
    // null, so each later use is guarded.
    Planet* planet = root ? root->CurrentPlanet() : nullptr;
    if (planet) planet->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));

    if (camera) {
        camera->FadeOutSunSystemBackground(Engine::Vector2(0.5f, 0.5f), 0.1f);
        camera->FadeOutGalaxyBackground(0.1f);
        camera->SetPlanetBackground();
        camera->TransitionOut();
    }

    if (system) {
        if (const SunSystemDataObject* data = system->sunSystemData.get()) system->SetSunColor(data->defaultSunColor);
    }
    if (visuals) visuals->EnableFog();
    if (system)
        if (Engine::GameObject* sun = system->sunObject.get()) sun->SetActive(true);
    if (visuals && planet) {
        // Fog and rim light come from the first planet's style; without a style, this step leaves
        // those settings alone.
        if (const PlanetStyleObject* style = planet->PlanetStyleObject()) {
            visuals->SetFogSettings(style->fogSettings);
            visuals->SetRimLight(style->rimLightSettings);
        }
        visuals->SetAmbientOcclusionActive(true);
    }

    if (!planet) {
        Engine::Debug::LogWarning("intro: the first planet is not in the first system; no puzzle to start");
    } else {
        planet->SetIsBroken(true, true);
        planet->transform()->SetLocalRotation(Engine::Quaternion::Euler(160.0f, 10.0f, 0.0f));
        // The first puzzle in the list is the one to start with: it becomes the current one,
        // unlocked and looked at. With an empty list these steps are skipped, but the core is
        // still unlocked and set beating.
        PuzzleController* puzzle = planet->Puzzles().empty() ? nullptr : planet->Puzzles().front().get();
        if (puzzle) {
            root->SetCurrentPuzzle(puzzle);
            puzzle->SetIsLocked(false);
            puzzle->SetLookAt(true);
            puzzle->SetIsBroken(false, 0.0f, true);
        }
        if (PlanetCore* core = planet->planetCore.get()) core->SetUnlocked(true, true);
        planet->SetCoreBeating(true);
    }

    if (camera) {
        camera->SetOrthoSize(15.0f);
        camera->ChangeCameraMode(CameraController::CameraMode::PlanetIntro);
        // The camera's object was switched off in OnSystemReady, so a frame is requested
        // explicitly, after the size and mode have been set.
        if (Engine::Camera* cam = camera->Camera()) cam->Render();
    }
    if (root) root->ChangeState<GameStates::StatePuzzleSolving>();
    if (camera) camera->SetLerpDuration(2.0f);
    if (planet) {
        planet->RecenterFragments();
        if (OrbitPlanet* orbit = planet->OrbitPlanet()) orbit->SetIsRendering(false);
    }
}

// Leaving the state is what records the intro as completed, including when it was skipped for lack
// of a handler. The handler is unloaded last, if there is one.
void StateGameIntro::OnExitState() {
    if (ProgressHandler* progress = ProgressHandler::Instance()) progress->RegisterCompletedIntro();
    if (Engine::Camera* camera = GameCamera()) camera->gameObject()->SetActive(true);
    if (Engine::GameObject* light = normalLight.get()) light->SetActive(true);
    if (IntroHandler* handler = Handler()) handler->Unload();
}

void StateGameIntro::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateGameIntro)
