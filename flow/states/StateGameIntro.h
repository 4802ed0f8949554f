#pragma once
// The intro: loads the first sun system, plays the intro's own scene in step with its music and
// then drops the player into the first puzzle of the broken first planet.
#include "engine/content/CrossSceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class IntroHandler;
class Planet;
class SunSystem;

class StateGameIntro : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateGameIntro, "Zephyn.StateGameIntro", Heddlow::StateMachine::StateBase)

public:
    // Authored: the game's directional light (switched off while the intro plays), the intro
    // handler's object in "IntroScene", the first system's template and the first planet (matched
    // by planet id). Each can be missing, which skips what needs it.
    Engine::Ref<Engine::GameObject> normalLight;
    Engine::CrossSceneRef<Engine::GameObject> introHandlerRef;
    Engine::Ref<SunSystem> initialSunSystem;
    Engine::Ref<Planet> initialPlanet;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("normalLight", normalLight);
        v("introHandlerRef", introHandlerRef);
        v("initialSunSystem", initialSunSystem);
        v("initialPlanet", initialPlanet);
    }

    // The intro handler, looked up through the reference on first use and kept; null while the
    // intro's scene is not loaded.
    IntroHandler* Handler();

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

private:
    void OnSystemReady();
    void IntroDone();
    Engine::Camera* GameCamera();

    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<IntroHandler> _introHandler;
};

}  // namespace Zephyn
