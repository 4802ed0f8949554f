#pragma once
// Relays one animation event to a list of listeners; the authored animations call TriggerEvents.
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AnimationEventTrigger : public Engine::Behaviour, public Engine::IAnimationEventReceiver {
    ZE_OBJECT(AnimationEventTrigger, "AnimationEventTrigger", Engine::Behaviour)

public:
    // A listener of the relayed event.
    class AnimationTriggeredEvent : public Engine::Behaviour {
        ZE_OBJECT(AnimationTriggeredEvent, "AnimationEventTrigger.AnimationTriggeredEvent", Engine::Behaviour)

    public:
        template <class V>
        void Reflect(V& v) {
            Behaviour::Reflect(v);
        }
        virtual void TriggerEvent() {}
    };

    std::vector<Engine::Ref<AnimationTriggeredEvent>> triggeredEvents;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("triggeredEvents", triggeredEvents);
    }

    // Each listener in list order; destroyed ones are skipped.
    void TriggerEvents();
    // The authored animations name "TriggerEvents".
    void OnAnimationEvent(const std::string& functionName) override {
        if (functionName == "TriggerEvents") TriggerEvents();
    }
};
