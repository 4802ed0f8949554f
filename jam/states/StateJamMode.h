#pragma once
// Jam mode itself: the planet, its core and the instrument model are prepared, the beat starts,
// the recorder waits for the next bar (or for the planet's intro beat) and the jam handler is set
// up. Back, or the save control, leads to the save sequence.
#include <optional>

#include "audio/Sampler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/statemachine/StateBase.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class PlanetCore;
class TutorialMessageObject;
namespace AudioSystem {
class AudioLoopObject;
}
namespace JamMode {
class JamModeInstrumentFeedback;
}

class StateJamMode : public Heddlow::StateMachine::StateBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(StateJamMode, "Zephyn.StateJamMode", Heddlow::StateMachine::StateBase)

public:
    // Authored: shown on the player's first jam; may be null.
    Engine::Ref<TutorialMessageObject> tutorialWelcomeMessage;
    // Authored: the mixer group of the intro beat; may be null.
    Engine::Ref<Engine::AudioMixerGroup> introBeatGroup;

    template <class V>
    void Reflect(V& v) {
        StateBase::Reflect(v);
        v("tutorialWelcomeMessage", tutorialWelcomeMessage);
        v("introBeatGroup", introBeatGroup);
    }

    void OnEnterState() override;
    void OnExitState() override;
    void OnStateUpdate(float stateTime) override;

    // At each bar while waiting: starts the recorder on this bar, or once the intro beat has
    // played its bars.
    void OnNextBar();
    // Recording off, controls hidden, and the save sequence.
    void Exit();
    // The record crate tells where the game returns after the save.
    void SetCameFromSunSelect();
    void SetCameFromPlanetSelect();

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    // Back, from 2 s of state time on, leaves.
    void OnControllerButton(XPlatButton button, bool pressed) override;

    int BarsWaited() const { return _barsWaited; }
    bool WaitsForBar() const { return _waitsForBar; }
    const AudioSystem::Sampler::Handle& IntroBeatSampler() const { return _introBeatSampler; }
    JamMode::JamModeInstrumentFeedback* JamModeInstrument() const { return _jamModeInstrument.get(); }

private:
    void SubscribeBar();
    void UnsubscribeBar();
    // The 1 s after entry from the crate: the clock restarts and the bars are counted.
    void RestartBeat();

    Engine::Ref<PlanetCore> _planetCore;
    Engine::Ref<JamMode::JamModeInstrumentFeedback> _jamModeInstrument;
    AudioSystem::Sampler::Handle _introBeatSampler;
    int _barsWaited = 0;
    Engine::Ref<AudioSystem::AudioLoopObject> _introBeat;
    bool _waitsForBar = false;
    // The restart is pending on it, so that leaving first cancels it.
    std::optional<Heddlow::Utilities::Ticker::Tracker> _restartTick;
};

}  // namespace Zephyn
