#include "engine/audio/AudioRuntime.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

struct State {
    std::unique_ptr<MixerCore> core;
    std::unique_ptr<HeadlessAudio> headless;
    AudioRuntime::DeviceFactory deviceFactory;
    std::shared_ptr<void> device;
    bool recording = false;
    uint64_t generation = 1;
    // Frames mixed by the cores before the current one, so the clock never jumps back on a rebuild.
    int64_t baseFrames = 0;
    Ref<AudioMixer> mixer;
    const AudioMixer* mixerIdentity = nullptr;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<int> oneShots;
    bool severalListenersReported = false;
};

State& S();

void OpenDriver(State& s) {
    s.headless.reset();
    s.device.reset();
    if (s.deviceFactory) {
        s.device = s.deviceFactory(*s.core);
        if (s.device) return;
        Debug::LogWarning("Audio: the audio device could not be opened; mixing offline on the frame clock instead");
        s.deviceFactory = nullptr;
    }
    s.headless = std::make_unique<HeadlessAudio>(*s.core);
    s.headless->SetRecording(s.recording);
}

// Replaces the core; the caller has checked that the description builds.
void Install(State& s, std::unique_ptr<MixerCore> core, int64_t baseFrames) {
    s.device.reset();  // the device thread stops reading the old core before it goes
    s.headless.reset();
    s.core = std::move(core);
    s.baseFrames = baseFrames;
    s.oneShots.clear();
    ++s.generation;
    OpenDriver(s);
}

void ResetAll() {
    State& s = S();
    s.mixer = nullptr;
    s.mixerIdentity = nullptr;
    s.sources.clear();
    s.listeners.clear();
    s.severalListenersReported = false;
    s.recording = false;
    Install(s, std::make_unique<MixerCore>(), 0);
}

State& S() {
    static State s = [] {
        State st;
        st.core = std::make_unique<MixerCore>();
        st.headless = std::make_unique<HeadlessAudio>(*st.core);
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

MixerCore& AudioRuntime::core() { return *S().core; }
HeadlessAudio* AudioRuntime::headless() { return S().headless.get(); }
void AudioRuntime::SetRecording(bool record) {
    State& s = S();
    s.recording = record;
    if (s.headless) s.headless->SetRecording(record);
}
uint64_t AudioRuntime::generation() { return S().generation; }

double AudioRuntime::dspTime() {
    State& s = S();
    return double(s.baseFrames + s.core->mixedFrames()) / s.core->sampleRate();
}
int AudioRuntime::sampleRate() { return S().core->sampleRate(); }
double AudioRuntime::ToCoreSeconds(double dspTime) {
    State& s = S();
    return dspTime - double(s.baseFrames) / s.core->sampleRate();
}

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
        Debug::LogError("Audio: the mixer \"" + mixer->name() + "\" cannot be mixed: " + e.what());
        return false;
    }
    if (s.mixerIdentity && s.mixer) {
        Debug::LogWarning("Audio: the mixer \"" + mixer->name() + "\" replaces \"" + s.mixer->name() +
                          "\"; sounds playing now are cut. Keep to one mixer.");
    }
    Install(s, std::move(core), s.baseFrames + s.core->mixedFrames());
    s.mixer = mixer;
    s.mixerIdentity = mixer;
    return true;
}

AudioMixer* AudioRuntime::activeMixer() { return S().mixer.get(); }

void AudioRuntime::PlayOneShot(const AudioClipDataPtr& clip, const VoiceParams& params) {
    State& s = S();
    if (!clip) return;
    const int voice = s.core->CreateVoice();
    if (voice < 0) return;
    s.core->SetClip(voice, clip);
    s.core->SetParams(voice, params);
    s.core->Play(voice);
    s.oneShots.push_back(voice);
}

bool AudioRuntime::UseDevice(DeviceFactory factory) {
    State& s = S();
    s.deviceFactory = std::move(factory);
    OpenDriver(s);
    return s.device != nullptr;
}

void AudioRuntime::UseHeadless() {
    State& s = S();
    s.deviceFactory = nullptr;
    OpenDriver(s);
}

void AudioRuntime::Shutdown() {
    State& s = S();
    s.deviceFactory = nullptr;
    s.device.reset();
    if (!s.headless) s.headless = std::make_unique<HeadlessAudio>(*s.core);
}

void AudioRuntime::Register(AudioSource* source) { S().sources.emplace_back(source); }
void AudioRuntime::Unregister(AudioSource* source) {
    std::erase_if(S().sources, [&](const Ref<AudioSource>& r) { return r.raw() == source; });
}
void AudioRuntime::Register(AudioListener* listener) { S().listeners.emplace_back(listener); }
void AudioRuntime::Unregister(AudioListener* listener) {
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
    if (enabledListeners > 1 && !s.severalListenersReported) {
        s.severalListenersReported = true;
        Debug::LogWarning("There are " + std::to_string(enabledListeners) +
                          " audio listeners in the scene. Please ensure there is always exactly one audio listener "
                          "in the scene.");
    }
    if (listener) {
        Transform* t = listener->transform();
        s.core->SetListener(ToAudio(t->position()), ToAudio(t->right()));
    }

    std::erase_if(s.oneShots, [&](int voice) {
        if (s.core->IsPlaying(voice)) return false;
        s.core->DestroyVoice(voice);
        return true;
    });

    if (s.headless)
        s.headless->EndFrame(double(Time::unscaledDeltaTime()));
    else
        s.core->Commit();
}

}  // namespace Engine
