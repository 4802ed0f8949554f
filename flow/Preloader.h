#pragma once
// The start-up scene (build index 0). It caps the frame rate, plays the start-up video and, once
// the video ends, loads the game scenes additively behind the loading panel with a looping loading
// sound. The loads are held until every one is ready, then the scenes are activated one at a time
// in the order their loads began; the loading sound fades out and the start-up scene unloads
// itself, leaving the game scenes and the root object running.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "ui/UILoadingPanel.h"

namespace Zephyn {

class Preloader : public Engine::Behaviour {
    ZE_OBJECT(Preloader, "Zephyn.Preloader", Engine::Behaviour)

public:
    enum class SceneType { Main = 0, Intro = 1, Outro = 2 };

    struct SceneInfo {
        // The scene's name for the scene loader.
        std::string name;
        SceneType sceneType = SceneType::Main;

        template <class V>
        void Reflect(V& v) {
            v("name", name);
            v("sceneType", sceneType);
        }
    };

    // One started load.
    class SceneLoadOperation {
    public:
        SceneLoadOperation(int sceneIndex, SceneInfo sceneInfo, Engine::AsyncOperation op)
            : _sceneIndex(sceneIndex), _sceneInfo(std::move(sceneInfo)), _op(std::move(op)) {}
        // The scene's place in scenes.
        int SceneIndex() const { return _sceneIndex; }
        const SceneInfo& GetSceneInfo() const { return _sceneInfo; }
        const Engine::AsyncOperation& Op() const { return _op; }

    private:
        int _sceneIndex;
        SceneInfo _sceneInfo;
        Engine::AsyncOperation _op;
    };

    // The loading sound's volume stays at 1 until every scene is active, then falls by the scaled
    // frame time each frame.
    static constexpr float BlackBackgroundAfterSeconds = 2.5333333f;

    std::vector<SceneInfo> scenes;
    Engine::Ref<Engine::Animator> loadingAnimation;
    Engine::Ref<UILoadingPanel> loadingPanel;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Engine::AudioSource> loadingAudioSource;
    Engine::Ref<Engine::AudioListener> preloadListener;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Color videoBackgroundColor;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("scenes", scenes);
        v("loadingAnimation", loadingAnimation);
        v("loadingPanel", loadingPanel);
        v("videoPlayer", videoPlayer);
        v("loadingAudioSource", loadingAudioSource);
        v("preloadListener", preloadListener);
        v("backgroundImage", backgroundImage);
        v("videoBackgroundColor", videoBackgroundColor);
    }

    bool Loading() const { return _loading; }
    bool LoadDone() const { return _loadDone; }
    // The loads started, last scene first; skipped scenes are not among them.
    const std::vector<SceneLoadOperation>& Operations() const { return _operations; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPrepared(Engine::VideoPlayer* player);
    void OnEndReached(Engine::VideoPlayer* player);
    // Runs at most once.
    void BeginLoading();
    Engine::Coroutine LoadScenes();

    bool _loading = false;
    float _loopAudioFadeOutCounter = 1.0f;
    bool _loadDone = false;
    bool _unloadRequested = false;
    std::vector<SceneLoadOperation> _operations;
};

}  // namespace Zephyn
