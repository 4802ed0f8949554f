/*
 * Runs the intro from Play to IntroDone, then hands the picture and the active scene back to the
 * game. Play switches the objects on and starts sound and timeline; Update follows the sound until
 * IntroDone calls onDone. Unload comes last, as it removes the scene the intro lives in.
 */
#include "flow/IntroHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "world/CameraController.h"
#include "world/VisualsManager.h"

namespace Zephyn {

namespace {

void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool state) {
    for (const Engine::Ref<Engine::GameObject>& o : objects)
        if (Engine::GameObject* go = o.get()) go->SetActive(state);
}

}  // namespace

void IntroHandler::Awake() { SetAllActive(gameObjects, false); }

void IntroHandler::Play() {
    if (VisualsManager* visuals = VisualsManager::Instance()) visuals->SetupIntroBlit();
    Engine::SceneManager::SetActiveScene(gameObject()->scene());
    SetAllActive(gameObjects, true);
    // Done before the sound starts, so the time spent warming up shaders does not eat into the
    // music that serves as the clock.
    if (!Engine::Application::isEditor())
        if (Engine::ShaderVariantCollection* shaders = shaderVariantCollection.get()) shaders->WarmUp();
    _isPlaying = true;
    if (Engine::AudioSource* sound = introSoundSource.get()) sound->Play();
    if (Engine::PlayableDirector* director = timeline.get()) director->Play();
}

void IntroHandler::Update() {
    if (debugPlay) {
        debugPlay = false;
        Play();
    }
    if (Engine::Input::GetKeyUp(Engine::KeyCode::E))
        if (Engine::PlayableDirector* director = timeline.get()) director->SetTime(DebugSkipTime);
    if (!_isPlaying || _introDone) return;
    Engine::AudioSource* sound = introSoundSource.get();
    const Engine::AudioClip* clip = sound ? sound->clip.get() : nullptr;
    // Without its music the intro has no clock to end by; it would hold the player forever.
    if (!clip) {
        Engine::Debug::LogWarning("intro has no sound to play; ending the intro");
        IntroDone();
        return;
    }
    const float soundTime = sound->time();
    if (Engine::PlayableDirector* director = timeline.get()) {
        // SetTime only moves the position; Evaluate applies the timeline's state at that position
        // in this frame.
        director->SetTime(soundTime);
        director->Evaluate();
    }
    // For a clip of 60 s the intro ends once the sound reaches 59.875 s.
    if (soundTime >= clip->length() - EndMargin) IntroDone();
}

void IntroHandler::IntroDone() {
    if (_introDone) return;
    // Set before onDone runs, so a callback that leads back here cannot end the intro twice.
    _introDone = true;
    _isPlaying = false;
    Engine::Debug::Log("intro done");
    Engine::Haptics::SoftImpact();
    if (VisualsManager* visuals = VisualsManager::Instance()) visuals->SetupMainBlit();
    // The active scene moves back to the camera's scene before onDone, so objects the callback
    // creates do not land in the intro's scene.
    if (CameraController* camera = CameraController::Instance())
        Engine::SceneManager::SetActiveScene(camera->gameObject()->scene());
    SetAllActive(loadHackObjects, false);
    SetAllActive(gameObjects, false);
    if (onDone) onDone();
}

void IntroHandler::Unload() {
    Engine::AsyncOperation op = Engine::SceneManager::UnloadSceneAsync("IntroScene");
    // The callback captures nothing, because this handler may be gone with its scene by the time
    // it runs.
    op.OnCompleted([](Engine::AsyncOperation) {
        Engine::Resources::UnloadUnusedAssets();
        Engine::GC::Collect();
    });
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::IntroHandler)
