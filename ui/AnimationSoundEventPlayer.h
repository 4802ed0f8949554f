#pragma once
// Plays a sound cue when its animation event fires.
#include "audio/AudioEventTrigger.h"
#include "engine/core/Ref.h"
#include "ui/AnimationEventTrigger.h"

class AnimationSoundEventPlayer : public AnimationEventTrigger::AnimationTriggeredEvent {
    ZE_OBJECT(AnimationSoundEventPlayer, "AnimationSoundEventPlayer", AnimationEventTrigger::AnimationTriggeredEvent)

public:
    // Can be null.
    Engine::Ref<Zephyn::AudioSystem::AudioEventTrigger> animationAudioEventTrigger;

    template <class V>
    void Reflect(V& v) {
        AnimationTriggeredEvent::Reflect(v);
        v("animationAudioEventTrigger", animationAudioEventTrigger);
    }

    // Plays the cue on this object; nothing for a null cue.
    void PlaySoundEvent(Zephyn::AudioSystem::AudioEventTrigger* cue);
    void TriggerEvent() override { PlaySoundEvent(animationAudioEventTrigger.get()); }
};
