/*
 * Turns effect pad events into writes to the mixer's exposed parameters. HandleEvent pairs the
 * effect's parameter names by index with either a preset's values or the rest values, and
 * SetParameter passes each pair to the mixer. No pad state is kept between events, so a parameter
 * holds its last value until another write.
 */
#include "audio/EffectPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "jam/JamModeObjectKinds.h"

using namespace Engine;

namespace Zephyn {

ZE_REGISTER(Zephyn::EffectPlayer)

namespace {
Ref<EffectPlayer> gInstance;

// The low-pass cut-off is kept within what the filter can do.
constexpr const char* kLowPassParameter = "LPF Freq";
constexpr float kLowPassMinHz = 10.0f;
constexpr float kLowPassMaxHz = 22000.0f;
}  // namespace

EffectPlayer* EffectPlayer::Instance() { return gInstance.get(); }

void EffectPlayer::Awake() { gInstance = this; }

void EffectPlayer::OnDestroy() {
    // A player that awoke later has already taken the slot, so only the current holder clears it.
    if (gInstance.raw() == this) gInstance = nullptr;
}

void EffectPlayer::SetParameter(const std::string& name, float value, bool limit) {
    // With limit set, a cut-off of 5 becomes 10 and 30000 becomes 22000; other parameters pass
    // unchanged.
    if (limit && name == kLowPassParameter) value = std::clamp(value, kLowPassMinHz, kLowPassMaxHz);
    if (AudioMixer* mixer = audioMixer.get()) mixer->SetFloat(name, value);
}

void EffectPlayer::HandleEvent(const Recorder::Event& event, JamMode::JamModeObjectEffect* effect) {
    if (!effect) return;
    using Types = Recorder::Event::EventTypes;
    const std::vector<std::string>& names = JamMode::ParameterNames(*effect);

    // Release comes before the preset lookup, so a NoteOff needs no notes.
    if (event.state == Types::NoteOff) {
        const std::vector<float>& rests = JamMode::RestValues(*effect);
        for (size_t i = 0; i < names.size() && i < rests.size(); ++i)
            Debug::Log("handle effect event off " + names[i] + " " + Engine::ToString(rests[i]));
        // Stops at the shorter list: with three names and two rest values, the third parameter
        // keeps its present value.
        for (size_t j = 0; j < names.size() && j < rests.size(); ++j) SetParameter(names[j], rests[j], true);
        return;
    }
    if (event.state != Types::NoteOn && event.state != Types::NoteDown) return;

    // Bad content (no preset index, or one past the presets) is skipped rather than read out of range.
    const int presetIndex = event.notes.empty() ? -1 : event.notes[0];
    const std::vector<float>* values = JamMode::PresetValues(*effect, presetIndex);
    if (!values) {
        Debug::LogWarning(Format("#AudioSystem# effect preset {0} does not exist in {1}; ignored", presetIndex,
                                 JamMode::NameOf(*effect)));
        return;
    }
    const std::vector<float>& preset = *values;
    // A preset with fewer values than names leaves the remaining parameters as they are.
    const size_t count = std::min(names.size(), preset.size());
    // NoteOn logs and limits the cut-off; NoteDown writes the preset's values as they stand.
    if (event.state == Types::NoteOn) {
        for (size_t i = 0; i < count; ++i) Debug::Log("handle effect event on " + names[i] + " " + Engine::ToString(preset[i]));
        for (size_t j = 0; j < count; ++j) SetParameter(names[j], preset[j], true);
    } else {
        for (size_t j = 0; j < count; ++j) SetParameter(names[j], preset[j], false);
    }
}

}  // namespace Zephyn
