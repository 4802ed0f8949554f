#pragma once
// The owner of the game's mixer and of the pool of 16 sources that sound cues play on: mixer states
// and snapshots, the groups of the planet channels and of jam playback, and the per-frame mix that
// brings the looked-at puzzle of a planet to the front.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::AudioSystem {
class AudioEventTrigger;
}

namespace Zephyn {

class AudioManager : public Engine::Behaviour {
    ZE_OBJECT(AudioManager, "Zephyn.AudioManager", Engine::Behaviour)

public:
    enum class MixerState { DefaultMix = 0, PuzzleSolving = 1, PuzzleStuck = 2 };

    static constexpr int SourceCount = 16;
    static constexpr int PlanetChannelCount = 6;

    // One pooled source and what last played on it.
    class AudioSourceHolder {
    public:
        explicit AudioSourceHolder(Engine::AudioSource* source) : _audioSource(source) {}

        // The cue that last played here; kept after the sound ends.
        Engine::Ref<AudioSystem::AudioEventTrigger> audioEventTrigger;
        // The object the cue was last played for; recorded only.
        Engine::Ref<Engine::GameObject> parent;

        // Sets the holder up for a new sound: records the cue and object, sets sample and volume,
        // and ends any fade left over from the previous sound.
        void Init(AudioSystem::AudioEventTrigger* trigger, Engine::GameObject* parentObject, Engine::AudioClip* clip,
                  float volume);
        void Set3D(float minDistance, float maxDistance);
        void SetClipTime(float seconds);
        // delay in seconds; 0 or less starts at once.
        void Play(float delay, bool is3D, bool looping);
        // Refused while a fade to silence runs: that fade stops the source when it ends.
        void Stop();
        // Volume from fadeFrom to fadeTo over fadeDuration seconds of scaled time; a fade to 0 stops
        // the source at its end. Replaces a running fade.
        void AddFade(float fadeFrom, float fadeTo, float fadeDuration);

        Engine::AudioSource* GetAudioSource() const { return _audioSource.get(); }
        bool IsPlaying() const { return _isPlaying; }
        bool IsFadingOut() const { return _isFadingOut; }
        bool is3D() const { return _is3D; }
        Heddlow::Utilities::Ticker::Tracker& FadeTick();

    private:
        friend class AudioManager;
        Engine::Ref<Engine::AudioSource> _audioSource;
        bool _isFadingOut = false;
        std::optional<Heddlow::Utilities::Ticker::Tracker> _fadeTick;
        bool _is3D = false;
        bool _isPlaying = false;
        // Counts set-ups and fades: a fade's callbacks act only while it is the latest one.
        uint64_t _fadeSerial = 0;
        // Lets the fade callbacks outlive neither the holder nor the manager.
        std::shared_ptr<AudioSourceHolder*> _self = std::make_shared<AudioSourceHolder*>(this);
    };

    // The manager; null before one is created.
    static AudioManager* Instance();

    Engine::Ref<Engine::AudioMixer> mixer;
    // Every snapshot that transitions weigh.
    std::vector<Engine::Ref<Engine::AudioMixerSnapshot>> allMixerSnapshots;
    Engine::Ref<Engine::AudioMixerGroup> planetMainMixerChannel;
    // One per puzzle of a planet, by the puzzle's index 0 to 5.
    std::vector<Engine::Ref<Engine::AudioMixerGroup>> planetMixerGroups;
    Engine::Ref<Engine::AudioMixerSnapshot> puzzleSolvingSnapshot;
    Engine::Ref<Engine::AudioMixerSnapshot> puzzlingStuckSnapshot;
    Engine::Ref<Engine::AudioMixerSnapshot> defaultSnapshot;
    // Output of the pooled sources.
    Engine::Ref<Engine::AudioMixerGroup> sfxMixerGroup;
    Engine::Ref<Engine::AudioMixerGroup> jamMixerGroup;
    bool LogAudioEvents = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("mixer", mixer);
        v("allMixerSnapshots", allMixerSnapshots);
        v("planetMainMixerChannel", planetMainMixerChannel);
        v("planetMixerGroups", planetMixerGroups);
        v("puzzleSolvingSnapshot", puzzleSolvingSnapshot);
        v("puzzlingStuckSnapshot", puzzlingStuckSnapshot);
        v("defaultSnapshot", defaultSnapshot);
        v("sfxMixerGroup", sfxMixerGroup);
        v("jamMixerGroup", jamMixerGroup);
        v("LogAudioEvents", LogAudioEvents);
    }

    // duration in seconds. A value that is no state is only logged.
    void SetMixerState(MixerState state, float duration);
    // Moves the mixer to snapshot alone (weight 1, every other snapshot 0) over duration seconds.
    void SetMixerSnapShot(Engine::AudioMixerSnapshot* snapshot, float duration);
    // puzzleIndex 0 to 5 brings that channel forward; -1 brings all to 0 dB.
    void SetLookAtPuzzleIndex(int puzzleIndex);
    void SetPlanetMixAllOn();
    // dB per second.
    void SetMixSpeed(float speed) { _mixSpeedValue = speed; }
    // A linear gain as dB; 0 (or less) is -80 dB, the mixer's silence.
    static float Linear01ValueToVolume(float value);

    // Pool operations on Instance; null or empty without a manager.
    static AudioSourceHolder* GetFreeSourceHolder();
    // Holders whose last cue has the name of trigger, in pool order.
    static std::vector<AudioSourceHolder*> GetSources(AudioSystem::AudioEventTrigger* trigger);
    static void Play(AudioSourceHolder* holder, float delay, bool is3D, bool looping);
    static void Stop(AudioSourceHolder* holder);
    static void FadeVolume(AudioSourceHolder* holder, float fadeDuration, float fadeTo);

    const std::array<float, PlanetChannelCount>& currentPlanetMixVolumes() const { return _currentPlanetMixVolumes; }
    const std::array<float, PlanetChannelCount>& currentPlanetMixTargets() const { return _currentPlanetMixTargets; }
    float mixSpeedValue() const { return _mixSpeedValue; }
    const std::vector<std::unique_ptr<AudioSourceHolder>>& audioSourceHolders() const { return _audioSourceHolders; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& audioSources() const { return _audioSources; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InPool(const AudioSourceHolder* holder) const;
    Engine::AudioMixer* Mixer(Engine::AudioMixerSnapshot* snapshot) const;

    std::vector<std::unique_ptr<AudioSourceHolder>> _audioSourceHolders;
    std::vector<Engine::Ref<Engine::AudioSource>> _audioSources;
    std::array<float, PlanetChannelCount> _currentPlanetMixVolumes{};
    std::array<float, PlanetChannelCount> _currentPlanetMixTargets{};
    float _mixSpeedValue = 8.0f;
};

}  // namespace Zephyn
