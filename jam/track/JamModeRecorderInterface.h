#pragma once
// Watches the recording during a jam and turns the navigation's clear control on once there is
// something to clear.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn::JamMode {

class JamModeHandler;

class JamModeRecorderInterface : public Engine::Behaviour {
    ZE_OBJECT(JamModeRecorderInterface, "Zephyn.JamMode.JamModeRecorderInterface", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // Keeps the handler and listens to the sixteenth tick.
    void Init(JamModeHandler* jamModeHandler);
    // Stops listening.
    void Disable();
    // While jam mode is the game state and the clear control is off: turns it on once the
    // current recording holds an event.
    void OnTick16();

    void OnDestroy() override;

private:
    Engine::Ref<JamModeHandler> _jamModeHandler;
    bool _subscribed = false;
};

}  // namespace Zephyn::JamMode
