/*
 * Carries the game from the start-up video to its scenes. Two paths lead into BeginLoading, the
 * player's end-of-video callback and a check of its clock in Update, and _loading lets whichever
 * comes first win. From there the LoadScenes coroutine starts, holds and activates the loads
 * across frames while Update keeps running beside it. The coroutine hands back through _loadDone,
 * which starts the sound's fade in Update, and the end of that fade requests the unload.
 */
#include "flow/Preloader.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "foundation/progress/ProgressHandler.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::Preloader)

namespace {
// A load held before activation reports exactly this (a float, as the loader stores it).
constexpr float kHeldProgress = 0.9f;

// Without a progress handler the intro counts as not completed, so its scene is loaded.
bool IntroCompleted() {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress && progress->DidCompleteIntro();
}
}  // namespace

void Preloader::Awake() {
    if (Engine::RenderPipelineAsset* pipeline = Engine::QualitySettings::renderPipeline())
        pipeline->debugPanelEnabled = false;
    Engine::Application::SetTargetFrameRate(30);
    if (UILoadingPanel* panel = loadingPanel.get()) panel->gameObject()->SetActive(false);
}

void Preloader::Start() {
    _loading = false;
    Engine::VideoPlayer* player = videoPlayer.get();
    if (!player) {
        Engine::Debug::LogWarning("Preloader: no start-up video player; loading at once");
        // There is nothing to subscribe to; with no player, Update calls BeginLoading itself.
        return;
    }
    player->Prepare();
    player->prepareCompleted.Add(this, &Preloader::OnPrepared);
    player->loopPointReached.Add(this, &Preloader::OnEndReached);
}

// Takes back both subscriptions made in Start, so the player cannot call into a destroyed object.
void Preloader::OnDestroy() {
    if (Engine::VideoPlayer* player = videoPlayer.get()) {
        player->prepareCompleted.Remove(this, &Preloader::OnPrepared);
        player->loopPointReached.Remove(this, &Preloader::OnEndReached);
    }
}

void Preloader::OnPrepared(Engine::VideoPlayer* player) {
    if (player) player->Play();
    if (Engine::Image* background = backgroundImage.get()) background->color = videoBackgroundColor;
}

void Preloader::OnEndReached(Engine::VideoPlayer*) { BeginLoading(); }

void Preloader::Update() {
    Engine::VideoPlayer* player = videoPlayer.get();
    const double time = player ? player->time() : 0.0;
    if (player && player->isPlaying() && time > BlackBackgroundAfterSeconds)
        if (Engine::Image* background = backgroundImage.get()) background->color = Engine::Color(0, 0, 0, 1);
    // A null player counts as a finished video, and a clock at or past the length starts the
    // loading even if loopPointReached has not fired.
    if (!_loading && (!player || time >= player->length())) BeginLoading();
    if (_loadDone) {
        // The counter starts at 1 and serves as both the volume and the seconds left: at 30 frames
        // a second it drops by about 0.033 a frame, so the fade takes about one second. The volume
        // is clamped because the last step can take the counter below zero.
        _loopAudioFadeOutCounter -= Engine::Time::deltaTime();
        if (Engine::AudioSource* sound = loadingAudioSource.get()) sound->volume = std::max(0.0f, _loopAudioFadeOutCounter);
        if (_loopAudioFadeOutCounter <= 0.0f && !_unloadRequested) {
            _unloadRequested = true;
            Engine::SceneManager::UnloadSceneAsync(0);
        }
    }
}

void Preloader::BeginLoading() {
    if (_loading) return;
    if (UILoadingPanel* panel = loadingPanel.get()) panel->gameObject()->SetActive(true);
    _loopAudioFadeOutCounter = 1.0f;
    if (Engine::AudioSource* sound = loadingAudioSource.get()) {
        sound->volume = 1.0f;
        sound->Play();
    }
    if (Engine::VideoPlayer* player = videoPlayer.get()) player->SetEnabled(false);
    if (Engine::Animator* animator = loadingAnimation.get()) animator->SetTrigger("Show");
    StartCoroutine(LoadScenes());
    _loading = true;
}

Engine::Coroutine Preloader::LoadScenes() {
    const bool skipIntro = IntroCompleted();
    // Runs from the last entry to the first: with Main, Intro and Outro at 0, 1 and 2, the loads
    // start in the order 2, 1, 0, or 2, 0 once the intro is completed.
    for (int i = int(scenes.size()) - 1; i >= 0; --i) {
        const SceneInfo& info = scenes[size_t(i)];
        if (info.sceneType == SceneType::Intro && skipIntro) continue;
        Engine::AsyncOperation op = Engine::SceneManager::LoadSceneAsync(info.name, Engine::LoadSceneMode::Additive);
        // A scene the loader does not know comes back failed and never reaches the held state;
        // waiting for it would keep the loading panel up for good.
        if (op.failed()) {
            Engine::Debug::LogWarning("Preloader: the scene \"" + info.name + "\" cannot be loaded; starting without it");
            continue;
        }
        op.SetAllowSceneActivation(false);
        _operations.emplace_back(i, info, op);
    }
    // An empty list passes at once, since all_of is true for no elements. A load that fails after
    // it was started also counts as settled, so it cannot hold up the others.
    co_await Engine::WaitUntil([this] {
        return std::all_of(_operations.begin(), _operations.end(), [](const SceneLoadOperation& o) {
            return o.Op().progress() == kHeldProgress || o.Op().failed();
        });
    });
    for (SceneLoadOperation& operation : _operations) {
        Engine::AsyncOperation op = operation.Op();
        op.SetAllowSceneActivation(true);
        co_await op;
    }
    if (Engine::AudioListener* listener = preloadListener.get()) Destroy(listener);
    _loadDone = true;
}

}  // namespace Zephyn
