#pragma once
// The outro in its own scene: its objects stay off until played and their timeline plays with
// them. A black panel covering the screen fades in when the outro is left.
#include <functional>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Zephyn {

class OutroHandler : public Engine::Behaviour, public Engine::ISignalReceiver {
    ZE_OBJECT(OutroHandler, "Zephyn.OutroHandler", Engine::Behaviour)

public:
    // Seconds of the fade to black, and where the development key E jumps the timeline to.
    static constexpr float FadeSeconds = 2.0f;
    static constexpr double DebugSkipTime = 25.0;

    // Authored; references can be null. The black panel belongs under gameObjects, or it would
    // stay black over the title once the outro is switched off.
    std::vector<Engine::Ref<Engine::GameObject>> gameObjects;
    Engine::Ref<Engine::PlayableDirector> timeline;
    // Development: play on the next frame.
    bool debugPlay = false;
    Engine::Ref<Engine::CanvasGroup> blackPanel;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gameObjects", gameObjects);
        v("timeline", timeline);
        v("debugPlay", debugPlay);
        v("blackPanel", blackPanel);
    }

    // Set by the outro state; can be empty.
    std::function<void()> OnDone;

    void Play();
    // Called from the authored timeline when the outro has played.
    void OutroDone();
    // Over 2 s the black panel covers the screen; then the outro stops and onDone (may be empty) runs.
    void TransitionToBlack(std::function<void()> onDone);

    // The timeline's "OutroDone" marker.
    void OnSignal(const std::string& method) override;

    void Awake() override;
    void Update() override;
};

}  // namespace Zephyn
