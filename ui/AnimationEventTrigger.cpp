/*
 * Passes an incoming animation event on to the live listeners one after another, within the same
 * call.
 */
#include "ui/AnimationEventTrigger.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(AnimationEventTrigger)
ZE_REGISTER(AnimationEventTrigger::AnimationTriggeredEvent)

void AnimationEventTrigger::TriggerEvents() {
    // A copy: a listener may change the list.
    const std::vector<Engine::Ref<AnimationTriggeredEvent>> listeners = triggeredEvents;
    // Entries a listener adds during this loop wait for the next event.
    for (const auto& ref : listeners)
        if (AnimationTriggeredEvent* listener = ref.get()) listener->TriggerEvent();
}
