#include "engine/audio/AudioRuntime.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/audio/internal/MixerDescription.h"
#include "engine/audio/internal/OfflineAudioDriver.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {
constexpr LogTag kAudio{"Audio"};
}  // namespace

namespace {

struct State {
    std::unique_ptr<MixerCore> core;
    // Never null: the offline driver unless a device renders.
    std::unique_ptr<AudioDriver> driver;
    OfflineAudioDriver* offline = nullptr;  // the driver, while it is the offline one
    bool recording = false;
    uint64_t generation = 1;
    // Frames mixed by the cores before the current one, so the clock never jumps back on a rebuild.
    int64_t baseFrames = 0;
    Ref<AudioMixer> mixer;
    const AudioMixer* mixerIdentity = nullptr;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<VoiceId> oneShots;
    bool severalListenersReported = false;
    // Several listeners were enabled at the previous commit.
    bool severalListenersLastCommit = false;
};

State& S();

void UseOfflineDriver(State& s) {
    if (s.driver) s.driver->Close();
    auto offline = std::make_unique<OfflineAudioDriver>();
    offline->SetRecording(s.recording);
    offline->Open(*s.core);
    s.offline = offline.get();
    s.driver = std::move(offline);
}

// Replaces the core; the caller has checked that the description builds. The driver moves to the
// new core before the old one goes, so a device thread never reads a freed core. keepClock carries
// the clock on from the old core's frames, counted only once the driver has let go of it: a device
// may mix another block into it up to the hand-over, and the clock must count what was played.
void Install(State& s, std::unique_ptr<MixerCore> core, bool keepClock) {
    std::unique_ptr<MixerCore> old = std::move(s.core);
    s.core = std::move(core);
    s.oneShots.clear();
    ++s.generation;
    if (!s.driver->Open(*s.core)) UseOfflineDriver(s);
    s.baseFrames = keepClock && old ? s.baseFrames + old->mixedFrames() : 0;
}

void ResetAll() {
    State& s = S();
    s.mixer = nullptr;
    s.mixerIdentity = nullptr;
    s.sources.clear();
    s.listeners.clear();
    s.severalListenersReported = false;
    s.severalListenersLastCommit = false;
    s.recording = false;
    if (s.offline) s.offline->SetRecording(false);
    Install(s, std::make_unique<MixerCore>(), false);
}

State& S() {
    static State s = [] {
        State st;
        st.core = std::make_unique<MixerCore>();
        UseOfflineDriver(st);
        return st;
    }();
    static const bool hooked = [] {
        Runtime::AddResetHook(ResetAll);
        return true;
    }();
    (void)hooked;
    return s;
}

// The audio phase exists from start-up, whether or not anything plays yet.
const bool kRuntimeStarted = (S(), true);

AudioVector3 ToAudio(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

MixerCore& AudioInternal::Core() { return *S().core; }
uint64_t AudioInternal::CoreGeneration() { return S().generation; }
void AudioInternal::ReleaseIdleClips() { S().core->ReleaseIdleClips(); }
OfflineAudioDriver* AudioInternal::Offline() { return S().offline; }
double AudioInternal::ToCoreSeconds(double dspTime) {
    State& s = S();
    return dspTime - double(s.baseFrames) / s.core->sampleRate();
}

bool AudioRuntime::offline() { return S().offline != nullptr; }
void AudioRuntime::SetRecording(bool record) {
    State& s = S();
    s.recording = record;
    if (s.offline) s.offline->SetRecording(record);
}
const std::vector<float>& AudioRuntime::recorded() {
    static const std::vector<float> none;
    State& s = S();
    return s.offline ? s.offline->recorded() : none;
}
void AudioRuntime::ClearRecording() {
    if (OfflineAudioDriver* offline = S().offline) offline->ClearRecording();
}

double AudioRuntime::dspTime() {
    State& s = S();
    return double(s.baseFrames + s.core->mixedFrames()) / s.core->sampleRate();
}
int AudioRuntime::sampleRate() { return S().core->sampleRate(); }

bool AudioRuntime::Activate(AudioMixer* mixer) {
    State& s = S();
    if (!mixer || !mixer->IsAlive()) return false;
    if (s.mixer.get() == mixer) return true;
    std::unique_ptr<MixerCore> core;
    try {
        MixerCoreSettings settings;
        settings.sampleRate = s.core->sampleRate();
        core = std::make_unique<MixerCore>(mixer->description(), settings);
    } catch (const std::exception& e) {
        Debug::LogError(kAudio, "the mixer \"" + mixer->name() + "\" cannot be mixed: " + e.what());
        return false;
    }
    if (s.mixerIdentity && s.mixer) {
        Debug::LogWarning(kAudio, "the mixer \"" + mixer->name() + "\" replaces \"" + s.mixer->name() +
                          "\"; sounds playing now are cut. Keep to one mixer.");
    }
    Install(s, std::move(core), true);
    s.mixer = mixer;
    s.mixerIdentity = mixer;
    return true;
}

AudioMixer* AudioRuntime::activeMixer() { return S().mixer.get(); }

void AudioInternal::PlayOneShot(const AudioClipDataPtr& clip, const VoiceParams& params, const std::string& label) {
    State& s = S();
    if (!clip) return;
    const VoiceId voice = s.core->CreateVoice(label);
    if (!voice) return;
    s.core->SetClip(voice, clip);
    s.core->SetParams(voice, params);
    s.core->Play(voice);
    s.oneShots.push_back(voice);
}

bool AudioRuntime::UseDevice(std::unique_ptr<AudioDriver> device) {
    State& s = S();
    if (!device || !device->Open(*s.core)) return false;
    s.driver->Close();
    s.driver = std::move(device);
    s.offline = nullptr;
    return true;
}

void AudioRuntime::UseOffline() {
    State& s = S();
    if (!s.offline) UseOfflineDriver(s);
}

void AudioRuntime::Shutdown() { UseOffline(); }

void AudioInternal::Register(AudioSource* source) { S().sources.emplace_back(source); }
void AudioInternal::Unregister(AudioSource* source) {
    std::erase_if(S().sources, [&](const Ref<AudioSource>& r) { return r.raw() == source; });
}
void AudioInternal::Register(AudioListener* listener) { S().listeners.emplace_back(listener); }
void AudioInternal::Unregister(AudioListener* listener) {
    std::erase_if(S().listeners, [&](const Ref<AudioListener>& r) { return r.raw() == listener; });
}

AudioListener* AudioRuntime::activeListener() {
    for (auto& l : S().listeners)
        if (AudioListener* listener = l.get(); listener && listener->isActiveAndEnabled()) return listener;
    return nullptr;
}

void AudioRuntime::EndFrame() {
    State& s = S();
    std::erase_if(s.sources, [](const Ref<AudioSource>& r) { return !r; });
    std::erase_if(s.listeners, [](const Ref<AudioListener>& r) { return !r; });
    // A copy: pushing may make voices, never sources, but stay safe against re-entry.
    auto sources = s.sources;
    for (auto& r : sources)
        if (AudioSource* source = r.get()) source->PushToCore();

    int enabledListeners = 0;
    AudioListener* listener = nullptr;
    for (auto& l : s.listeners)
        if (AudioListener* candidate = l.get(); candidate && candidate->isActiveAndEnabled()) {
            if (!listener) listener = candidate;
            ++enabledListeners;
        }
    // A scene that brings its own listener while the one it replaces is removed on the next frame
    // overlaps for one commit; only an overlap that outlasts that handover is a mistake.
    const bool several = enabledListeners > 1;
    const bool lasting = several && s.severalListenersLastCommit;
    s.severalListenersLastCommit = several;
    if (lasting && !s.severalListenersReported) {
        s.severalListenersReported = true;
        Debug::LogWarning("There are " + std::to_string(enabledListeners) +
                          " audio listeners in the scene. Please ensure there is always exactly one audio listener "
                          "in the scene.");
    }
    if (listener) {
        Transform* t = listener->transform();
        s.core->SetListener(ToAudio(t->position()), ToAudio(t->right()));
    }

    std::erase_if(s.oneShots, [&](VoiceId voice) {
        if (s.core->IsPlaying(voice)) return false;
        s.core->DestroyVoice(voice);
        return true;
    });

    s.driver->EndFrame(double(Time::unscaledDeltaTime()));
}

}  // namespace Engine
