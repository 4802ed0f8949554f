/*
 * Owns a fixed pool of sound sources and drives the mixer. Events take a free holder, set it up
 * and start it through the static methods; Update frees holders whose source has ended. The same
 * Update moves the puzzle channels towards their targets, which the look-at and all-on calls only
 * set. Fades run on a ticker beside this and write the source's volume directly.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePuzzleSolving.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;

namespace Zephyn {

ZE_REGISTER(Zephyn::AudioManager)

namespace {
// The manager the static methods work on, set in Awake; without one they do nothing or return
// nothing.
Ref<AudioManager> gInstance;

// Where the six puzzle channels settle before the first look-at: 1 dB, not 0.
constexpr float kInitialPlanetTargetDb = 1.0f;
// At this speed the largest look-at drop, about 2.5 dB, takes roughly 0.3 s.
constexpr float kLookAtSpeedDbPerSecond = 8.0f;
// The way back from the same 2.5 dB takes about 2.5 s.
constexpr float kAllOnSpeedDbPerSecond = 1.0f;

const char* MixerStateName(AudioManager::MixerState state) {
    switch (state) {
        case AudioManager::MixerState::DefaultMix: return "DefaultMix";
        case AudioManager::MixerState::PuzzleSolving: return "PuzzleSolving";
        case AudioManager::MixerState::PuzzleStuck: return "PuzzleStuck";
    }
    // Reached for a value outside the enum; SetMixerState then logs the number.
    return nullptr;
}
}  // namespace

Ticker::Tracker& AudioManager::AudioSourceHolder::FadeTick() {
    if (!_fadeTick) _fadeTick.emplace("AudioSourceFade");
    return *_fadeTick;
}

void AudioManager::AudioSourceHolder::Init(AudioSystem::AudioEventTrigger* trigger, GameObject* parentObject,
                                           AudioClip* clip, float volume) {
    audioEventTrigger = trigger;
    parent = parentObject;
    // A fade left from the previous sound would otherwise act on this one.
    ++_fadeSerial;
    if (_fadeTick) _fadeTick->Stop();
    // A source can end before its fade does, which frees the holder with the flag still set. Left
    // set, it would make Stop refuse the new sound.
    _isFadingOut = false;
    if (AudioSource* source = _audioSource.get()) {
        source->clip = clip;
        source->volume = volume;
    }
}

void AudioManager::AudioSourceHolder::Set3D(float minDistance, float maxDistance) {
    AudioSource* source = _audioSource.get();
    if (!source) return;
    // The mixer has no Doppler effect, so there is no level to set to 0.
    source->spatialBlend = 1.0f;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
}

void AudioManager::AudioSourceHolder::SetClipTime(float seconds) {
    if (AudioSource* source = _audioSource.get()) source->SetTime(seconds);
}

void AudioManager::AudioSourceHolder::Play(float delay, bool is3D, bool looping) {
    if (AudioSource* source = _audioSource.get()) {
        source->loop = looping;
        if (delay > 0.0f)
            source->PlayDelayed(delay);
        else
            source->Play();
    }
    _is3D = is3D;
    _isPlaying = true;
}

void AudioManager::AudioSourceHolder::Stop() {
    // The fade's end calls Stop again, after clearing the flag.
    if (_isFadingOut) return;
    if (AudioSource* source = _audioSource.get()) source->Stop();
    _isPlaying = false;
}

void AudioManager::AudioSourceHolder::AddFade(float fadeFrom, float fadeTo, float fadeDuration) {
    // Only a fade to exactly 0 counts as fading out and ends in a stop; others leave the sound
    // playing.
    _isFadingOut = fadeTo == 0.0f;
    const uint64_t serial = ++_fadeSerial;
    Ticker::Tracker& tracker = FadeTick();
    tracker.Stop();
    // The callbacks hold a weak reference and this fade's serial, not the holder itself. Once the
    // holder is gone, or Init or a newer fade has raised the serial, current() returns null and
    // the old fade does nothing.
    std::weak_ptr<AudioSourceHolder*> weak = _self;
    auto current = [weak, serial]() -> AudioSourceHolder* {
        auto self = weak.lock();
        return (self && (*self)->_fadeSerial == serial) ? *self : nullptr;
    };
    // Linear from start to end: fading 0.8 to 0, a progress of 0.5 gives 0.4.
    tracker.Tween(
        fadeDuration,
        [current, fadeFrom, fadeTo](float v) {
            if (AudioSourceHolder* h = current())
                if (AudioSource* source = h->_audioSource.get())
                    source->volume = fadeFrom + std::clamp(v, 0.0f, 1.0f) * (fadeTo - fadeFrom);
        },
        [current, fadeTo] {
            AudioSourceHolder* h = current();
            if (!h) return;
            // Has to be cleared before Stop, which would otherwise refuse.
            h->_isFadingOut = false;
            if (fadeTo == 0.0f) h->Stop();
        });
}

AudioManager* AudioManager::Instance() { return gInstance.get(); }

void AudioManager::Awake() {
    gInstance = this;
    for (int i = 0; i < SourceCount; ++i) {
        GameObject* go = GameObject::Create("AudioSource_" + std::to_string(i), transform());
        AudioSource* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = sfxMixerGroup;
        _audioSources.emplace_back(source);
        _audioSourceHolders.push_back(std::make_unique<AudioSourceHolder>(source));
    }
    _currentPlanetMixTargets.fill(kInitialPlanetTargetDb);
    _currentPlanetMixVolumes.fill(0.0f);
}

void AudioManager::OnDestroy() {
    // Clears the slot only if this manager still holds it, so one that took over later stays
    // registered.
    if (gInstance.raw() == this) gInstance = nullptr;
}

void AudioManager::Update() {
    const float step = Time::deltaTime() * _mixSpeedValue;
    for (int i = 0; i < PlanetChannelCount; ++i) {
        float& level = _currentPlanetMixVolumes[size_t(i)];
        const float target = _currentPlanetMixTargets[size_t(i)];
        // Snapping to the target within one step stops the level from swinging around it. At 8 dB
        // a second and 1/30 s the step is about 0.27 dB.
        if (std::fabs(target - level) <= step)
            level = target;
        else
            level += target > level ? step : -step;
    }
    // The mixer's names count from 1: channel 0 writes "PuzzleVolume 1".
    if (AudioMixer* m = mixer.get())
        for (int i = 0; i < PlanetChannelCount; ++i)
            m->SetFloat("PuzzleVolume " + std::to_string(i + 1), _currentPlanetMixVolumes[size_t(i)]);
    // A sound that runs out by itself gives its holder back here, so it can be reused only after
    // this pass.
    for (auto& holder : _audioSourceHolders) {
        const AudioSource* source = holder->_audioSource.get();
        if (!source || !source->isPlaying()) holder->_isPlaying = false;
    }
}

AudioMixer* AudioManager::Mixer(AudioMixerSnapshot* snapshot) const {
    // The manager's own mixer wins; the snapshot's mixer is the fallback.
    if (AudioMixer* m = mixer.get()) return m;
    return snapshot ? snapshot->audioMixer() : nullptr;
}

void AudioManager::SetMixerState(MixerState state, float duration) {
    const char* name = MixerStateName(state);
    Debug::Log("set mixer state " + (name ? std::string(name) : std::to_string(static_cast<int>(state))));
    switch (state) {
        case MixerState::DefaultMix: SetMixerSnapShot(defaultSnapshot.get(), duration); break;
        case MixerState::PuzzleSolving: SetMixerSnapShot(puzzleSolvingSnapshot.get(), duration); break;
        case MixerState::PuzzleStuck: SetMixerSnapShot(puzzlingStuckSnapshot.get(), duration); break;
    }
}

void AudioManager::SetMixerSnapShot(AudioMixerSnapshot* snapshot, float duration) {
    if (!snapshot) {
        Debug::Log("mixer snapshot is null");
        return;
    }
    Debug::Log("#AudioManager#Setting mixer snapshot " + snapshot->name());
    std::vector<AudioMixerSnapshot*> snapshots;
    std::vector<float> weights;
    for (const Ref<AudioMixerSnapshot>& s : allMixerSnapshots) {
        AudioMixerSnapshot* live = s.get();
        if (!live) continue;
        snapshots.push_back(live);
        // The whole list goes to the mixer, with weight 1 for the chosen snapshot and 0 for the
        // others, so a snapshot must be in allMixerSnapshots to be heard.
        weights.push_back(live == snapshot ? 1.0f : 0.0f);
    }
    if (AudioMixer* m = Mixer(snapshot); m && !snapshots.empty()) m->TransitionToSnapshots(snapshots, weights, duration);
}

void AudioManager::SetLookAtPuzzleIndex(int puzzleIndex) {
    _mixSpeedValue = kLookAtSpeedDbPerSecond;
    const GameHandler* root = GameHandler::Instance();
    const bool solving = root && dynamic_cast<GameStates::StatePuzzleSolving*>(root->GetCurrentState()) != nullptr;
    // Channels not looked at drop to about -2.5 dB while solving and -1.16 dB otherwise.
    float level = solving ? 20.0f * std::log10(0.75f) : 20.0f * std::log10(0.875f);
    // -1 means no puzzle is looked at, so all channels return to 0 dB.
    if (puzzleIndex == -1) level = 0.0f;
    for (int i = 0; i < PlanetChannelCount; ++i) _currentPlanetMixTargets[size_t(i)] = i == puzzleIndex ? 0.0f : level;
}

void AudioManager::SetPlanetMixAllOn() {
    Debug::Log("all planets on");
    _mixSpeedValue = kAllOnSpeedDbPerSecond;
    _currentPlanetMixTargets.fill(0.0f);
}

float AudioManager::Linear01ValueToVolume(float value) { return LinearToDb(value); }

// Compares addresses only, so a pointer that is not in the pool is never followed.
bool AudioManager::InPool(const AudioSourceHolder* holder) const {
    for (const auto& h : _audioSourceHolders)
        if (h.get() == holder) return true;
    return false;
}

AudioManager::AudioSourceHolder* AudioManager::GetFreeSourceHolder() {
    AudioManager* m = Instance();
    if (!m) return nullptr;
    // Nothing is reserved: until Play marks the holder, the next call returns the same one.
    for (auto& h : m->_audioSourceHolders)
        if (!h->IsPlaying()) return h.get();
    return nullptr;
}

std::vector<AudioManager::AudioSourceHolder*> AudioManager::GetSources(AudioSystem::AudioEventTrigger* trigger) {
    std::vector<AudioSourceHolder*> found;
    AudioManager* m = Instance();
    if (!m || !trigger) return found;
    // Matches by name and not by address, and includes holders that have gone silent, so callers
    // filter on IsPlaying.
    for (auto& h : m->_audioSourceHolders)
        if (const AudioSystem::AudioEventTrigger* t = h->audioEventTrigger.get(); t && t->name() == trigger->name())
            found.push_back(h.get());
    return found;
}

void AudioManager::Play(AudioSourceHolder* holder, float delay, bool is3D, bool looping) {
    if (holder) holder->Play(delay, is3D, looping);
}

void AudioManager::Stop(AudioSourceHolder* holder) {
    AudioManager* m = Instance();
    if (m && m->InPool(holder)) holder->Stop();
}

void AudioManager::FadeVolume(AudioSourceHolder* holder, float fadeDuration, float fadeTo) {
    AudioManager* m = Instance();
    if (!m || !m->InPool(holder)) return;
    const AudioSource* source = holder->GetAudioSource();
    // Starts from the present volume, so a fade that replaces another carries on without a jump.
    holder->AddFade(source ? source->volume : 0.0f, fadeTo, fadeDuration);
}

}  // namespace Zephyn
