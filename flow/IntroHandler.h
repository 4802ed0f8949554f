#pragma once
// The intro sequence in its own scene ("IntroScene"): its objects stay off until played, and its
// timeline is driven by the intro music's play position every frame, so the pictures follow the
// music whatever the frame rate. The intro ends just before the music does.
#include <functional>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/QualitySettings.h"
#include "engine/video/VideoPlayer.h"

namespace Zephyn {

class IntroHandler : public Engine::Behaviour {
    ZE_OBJECT(IntroHandler, "Zephyn.IntroHandler", Engine::Behaviour)

public:
    // Seconds before the end of the intro music at which the intro counts as done.
    static constexpr float EndMargin = 0.125f;
    // Seconds the development key E jumps the timeline to.
    static constexpr double DebugSkipTime = 30.0;

    // Authored; every reference can be null.
    Engine::Ref<Engine::GameObject> cameraObject;
    std::vector<Engine::Ref<Engine::GameObject>> gameObjects;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Engine::PlayableDirector> timeline;
    // Development: play on the next frame.
    bool debugPlay = false;
    Engine::Ref<Engine::ShaderVariantCollection> shaderVariantCollection;
    Engine::Ref<Engine::AudioSource> introSoundSource;
    std::vector<Engine::Ref<Engine::GameObject>> loadHackObjects;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("cameraObject", cameraObject);
        v("gameObjects", gameObjects);
        v("videoPlayer", videoPlayer);
        v("timeline", timeline);
        v("debugPlay", debugPlay);
        v("shaderVariantCollection", shaderVariantCollection);
        v("introSoundSource", introSoundSource);
        v("loadHackObjects", loadHackObjects);
    }

    // Set by the intro state; run once when the intro is done. Can be empty.
    std::function<void()> onDone;

    void Play();
    // Once: back to the main picture and scene, the intro's objects off, then onDone.
    void IntroDone();
    // Unloads "IntroScene" with everything in it.
    void Unload();

    bool IsPlaying() const { return _isPlaying; }
    bool IsDone() const { return _introDone; }

    void Awake() override;
    void Update() override;

private:
    bool _isPlaying = false;
    bool _introDone = false;
};

}  // namespace Zephyn
