/*
 * Turns a cue's play and stop into work on the manager's pool of sound sources. A play asks for a
 * free holder, picks a take, sets the holder up with Init and only then starts it; a stop looks
 * the holders up again through the cue. The snapshot event uses no holder and goes straight to the
 * mixer.
 */
#include "audio/AudioEventTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace Zephyn::AudioSystem::AudioEventTypes {

ZE_REGISTER(Zephyn::AudioSystem::AudioEventTypes::AudioPlayLoopEvent)
ZE_REGISTER(Zephyn::AudioSystem::AudioEventTypes::AudioPlayOneShotEvent)
ZE_REGISTER(Zephyn::AudioSystem::AudioEventTypes::AudioTriggerSnapshotEvent)

namespace {
// Only sounding holders take a stop: a free holder that still remembers the cue may be about to
// play something else.
std::vector<AudioBaseEvent::Holder*> PlayingSources(AudioEventTrigger* trigger) {
    std::vector<AudioBaseEvent::Holder*> playing;
    for (AudioBaseEvent::Holder* h : AudioManager::GetSources(trigger))
        if (h->IsPlaying()) playing.push_back(h);
    return playing;
}
}  // namespace

AudioBaseEvent::Holder* AudioPlayLoopEvent::OnPlay(AudioEventTrigger* trigger, GameObject* object) {
    AudioSoundObject* sound = audioSoundObject.get();
    if (!sound) {
        Debug::Log("couldn't find audio object");
        return nullptr;
    }
    // A loop that is fading out does not count as running, so playing the cue during its fade-out
    // starts a second holder while the first one dies away.
    for (Holder* h : AudioManager::GetSources(trigger))
        if (h->IsPlaying() && !h->IsFadingOut()) return nullptr;
    Holder* holder = AudioManager::GetFreeSourceHolder();
    if (!holder) return nullptr;
    // Returning here costs no holder: a free one is not marked as taken until Play.
    AudioClip* clip = sound->GetAudioClip();
    if (!clip) return nullptr;
    const float level = volume * sound->volume;
    holder->Init(trigger, object, clip, level);
    holder->SetClipTime(randomStartPoint ? Random::Range(0.0f, clip->length()) : 0.0f);
    if (is3D) holder->Set3D(minDistance, maxDistance);
    AudioManager::Play(holder, delay, is3D, true);
    if (fadeInDuration > 0.0f) {
        // Init has set the full level and FadeVolume starts from the source's present volume.
        // Without this zero the fade would run from level to level and not be heard.
        if (AudioSource* source = holder->GetAudioSource()) source->volume = 0.0f;
        AudioManager::FadeVolume(holder, fadeInDuration, level);
    }
    return holder;
}

std::vector<AudioBaseEvent::Holder*> AudioPlayLoopEvent::OnStop(AudioEventTrigger* trigger, GameObject*) {
    std::vector<Holder*> sources = PlayingSources(trigger);
    // The fade must come before the stop, as it sets the flag that makes Stop refuse. Stopping
    // again during a fade starts a new one from the volume reached so far.
    if (fadeOutDuration > 0.0f)
        for (Holder* h : sources) AudioManager::FadeVolume(h, fadeOutDuration, 0.0f);
    // A fading holder refuses the stop and stops itself when its fade ends.
    for (Holder* h : sources) AudioManager::Stop(h);
    return sources;
}

AudioBaseEvent::Holder* AudioPlayOneShotEvent::OnPlay(AudioEventTrigger* trigger, GameObject* object) {
    Holder* holder = AudioManager::GetFreeSourceHolder();
    if (!holder) {
        Debug::LogWarning("#AudioSystem#no free audio sources");
        return nullptr;
    }
    // Any holder of this cue that still plays blocks the new one, and the free holder found above
    // simply stays free.
    if (playOnlyOneAtTheTime)
        for (Holder* h : AudioManager::GetSources(trigger))
            if (h->IsPlaying()) return nullptr;
    AudioSoundObject* sound = audioSoundObject.get();
    AudioClip* clip = sound ? sound->GetAudioClip() : nullptr;
    if (!clip) return nullptr;
    holder->Init(trigger, object, clip, sound->volume * volume);
    holder->SetClipTime(0.0f);
    AudioManager::Play(holder, delay, false, false);
    return holder;
}

std::vector<AudioBaseEvent::Holder*> AudioPlayOneShotEvent::OnStop(AudioEventTrigger* trigger, GameObject*) {
    std::vector<Holder*> sources = PlayingSources(trigger);
    for (Holder* h : sources) AudioManager::Stop(h);
    return sources;
}

AudioBaseEvent::Holder* AudioTriggerSnapshotEvent::OnPlay(AudioEventTrigger*, GameObject*) {
    if (AudioManager* manager = AudioManager::Instance()) manager->SetMixerSnapShot(snapshot.get(), fadeDuration);
    return nullptr;
}

}  // namespace Zephyn::AudioSystem::AudioEventTypes
