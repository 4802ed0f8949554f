#pragma once
// Plays the logo video and then shows the title; no code enters it.
#include "engine/core/Ref.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/statemachine/StateBase.h"

namespace Zephyn {

class StateLogoSequence : public Heddlow::StateMachine::StateBase {
    ZE_OBJECT(StateLogoSequence, "Zephyn.StateLogoSequence", Heddlow::StateMachine::StateBase)

public:
    // Authored: the logo video; can be null.
    Engine::Ref<Engine::VideoPlayer> videoPlayer;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("videoPlayer", videoPlayer);
    }

    void OnExitState() override;
    void OnEnterState() override;
    void OnStateUpdate(float stateTime) override;

    // To the title.
    void Continue();

private:
    void OnPrepared(Engine::VideoPlayer* player);
    void OnVideoEnd(Engine::VideoPlayer* player);
};

}  // namespace Zephyn
