/*
 * Turns the relayed animation event into a sound by handing this component's game object to the
 * cue.
 */
#include "ui/AnimationSoundEventPlayer.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(AnimationSoundEventPlayer)

void AnimationSoundEventPlayer::PlaySoundEvent(Zephyn::AudioSystem::AudioEventTrigger* cue) {
    if (cue) cue->OnPlay(gameObject());
}
