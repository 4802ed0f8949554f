/*
 * Answers jam notes by pinging the model's parts and setting the effect parts' values. The Init
 * without arguments builds the hidden twin; the one with arguments binds the jam and subscribes to
 * the metronome. Each sixteenth tick then reads the step from the handler's current recording and
 * passes its first event to HandleNote, which pings parts and ends in SetEffectValues. One flag
 * ties Init, Disable and OnDestroy together, so repeating any of them neither doubles nor loses
 * the subscription.
 */
#include "jam/JamModeInstrumentFeedback.h"

#include <cmath>
#include <string>

#include "audio/Conductor.h"
#include "audio/Metronome.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"
#include "jam/RecorderRecording.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::JamMode {

using AudioSystem::Metronome;

ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentFeedback)

int JamModeInstrumentFeedback::BaseColor() {
    static const int id = Engine::Shader::PropertyToID("_BaseColor");
    return id;
}

// Without a visible model only the rotation and the property block are set; the hidden reference
// stays null, which SetHidden tolerates.
void JamModeInstrumentFeedback::Init() {
    _materialProperty = Engine::MaterialPropertyBlock();
    _initialRotation = transform()->localRotation();
    Engine::GameObject* active = instrumentActive.get();
    if (!active) return;
    // The copy hangs under the model, not under the visible part, so switching the visible part
    // off cannot take the copy with it.
    Engine::GameObject* hidden = Engine::Instantiate(active, transform());
    _instrumentHidden = hidden;
    // The hidden look sits just off the core's unlocked colour, a shade toward the sun's.
    Engine::Color tint(1.0f, 1.0f, 1.0f, 1.0f);
    // The tint stays white when the game handler, the planet or its style is missing.
    const GameHandler* root = GameHandler::UnsafeInstance();
    const Planet* planet = root ? root->CurrentPlanet() : nullptr;
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr) {
        const Engine::Color u = style->planetCoreUnlockedColor;
        // A channel of 0.2 with a sun channel of 1.0 becomes 0.2 + 0.8 * 0.00125 = 0.201.
        tint = u + (style->sunColor - u) * 0.00125f;
    }
    for (Engine::Renderer* renderer : hidden->GetComponentsInChildren<Engine::Renderer>(true)) {
        const size_t slots = renderer->sharedMaterials.size();
        // The slot count is kept, so a renderer with three materials gets the hidden one three
        // times.
        renderer->sharedMaterials.assign(slots, hiddenMaterial);
        // The tint travels in the property block, which leaves the shared material itself
        // unchanged.
        _materialProperty.SetColor(BaseColor(), tint);
        renderer->SetPropertyBlock(_materialProperty);
    }
}

// Both references are replaced before the subscription check, so a repeated set-up still redirects
// the replay to the new jam and instrument.
void JamModeInstrumentFeedback::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase) {
    _jamModeHandler = jamModeHandler;
    _jamModeObjectBase = jamModeObjectBase;
    // A second set-up without a Disable between must not answer each replayed step twice.
    if (_subscribed) return;
    // With no metronome the flag stays false, and a later set-up can still subscribe.
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnTick16.Add(this, &JamModeInstrumentFeedback::OnTick16);
        _subscribed = true;
    }
}

void JamModeInstrumentFeedback::Disable() {
    if (!_subscribed) return;
    // The flag is cleared even if the metronome is already gone; otherwise the next Init would
    // skip subscribing.
    if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModeInstrumentFeedback::OnTick16);
    _subscribed = false;
}

void JamModeInstrumentFeedback::OnDestroy() { Disable(); }

void JamModeInstrumentFeedback::OnTick16() {
    const Recorder* recorder = Recorder::Instance();
    JamModeHandler* handler = _jamModeHandler.get();
    if (!recorder || recorder->IsStopped() || !handler) return;
    const auto& recording = handler->CurrentRecording();
    const Metronome* clock = Metronome::Instance();
    if (!recording || !clock) return;
    // Steps count through the whole recording: sixteenth 5 of bar 2 is step 5 + 16 * 2 = 37.
    const int step = clock->Sub16 + 16 * recording->GetCurrentBar();
    if (step < 0) return;
    const auto events = recording->GetEvents(step);
    if (events.empty()) return;
    // A copy: the step list is reused by the next reader of the recording.
    const Recorder::Event first = events[0];
    HandleNote(first, _jamModeObjectBase.get());
}

JamModeInstrumentFeedbackBase* JamModeInstrumentFeedback::NotePart(int note) const {
    const float count = float(feedbackNotes.size());
    const float k = float(note);
    // Flooring wraps negative pitches too, where % would stay negative: with 5 parts, note 7 gives
    // 7 - 1 * 5 = 2 and note -1 gives -1 + 5 = 4. The list must not be empty, which HandleNote
    // checks first.
    const int i = int(k - std::floor(k / count) * count);
    if (i < 0 || i >= int(feedbackNotes.size())) return nullptr;
    return feedbackNotes[size_t(i)].get();
}

void JamModeInstrumentFeedback::HandleNote(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase) {
    // Stored before any part reacts, so the note is kept even when SetEffectValues throws.
    _lastNote = noteEvent;
    _lastNoteObject = jamModeObjectBase;
    for (const auto& ref : generalFeedbacks)
        if (JamModeInstrumentFeedbackBase* part = ref.get()) part->Ping();
    if (!feedbackNotes.empty()) {
        const AudioSystem::Conductor* conductor = AudioSystem::Conductor::Instance();
        for (int n : noteEvent.notes) {
            // The offset counts only on the scaled path: note 3 with offset 12 asks the conductor
            // for 15, but without a conductor the plain 3 is used. Two notes that wrap to the same
            // part ping it twice.
            const int k = useScaledNotes && conductor ? conductor->GetScaledNote(n + rootNoteOffset) : n;
            if (JamModeInstrumentFeedbackBase* part = NotePart(k)) part->Ping();
        }
    }
    SetEffectValues(noteEvent, jamModeObjectBase);
}

void JamModeInstrumentFeedback::SetEffectValues(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase) {
    // Other instruments, and null, leave here before the state is looked at, so only effects can
    // reach the throw below.
    const auto* effect = dynamic_cast<const JamModeObjectEffect*>(jamModeObjectBase);
    if (!effect) return;
    using EventTypes = Recorder::Event::EventTypes;
    switch (noteEvent.state) {
        case EventTypes::NoteOn: {
            // For an effect the first note is the preset's index, not a pitch; an event without
            // notes becomes -1 and is reported.
            const int preset = noteEvent.notes.empty() ? -1 : noteEvent.notes[0];
            if (preset < 0 || preset >= int(effect->effectPresetSettings.size())) {
                ReportBadEffectIndex("preset " + std::to_string(preset));
                return;
            }
            const std::vector<float>& values = effect->effectPresetSettings[size_t(preset)].effectValues;
            for (const auto& ref : effectValueFeedbacks) {
                JamModeInstrumentFeedbackBase* part = ref.get();
                if (!part) continue;
                // A bad parameter index skips just this part, while a bad preset above ends the
                // whole update.
                if (part->parameterIndex < 0 || part->parameterIndex >= int(values.size())) {
                    ReportBadEffectIndex("parameter " + std::to_string(part->parameterIndex) + " of preset " + std::to_string(preset));
                    continue;
                }
                part->SetValue(values[size_t(part->parameterIndex)]);
            }
            return;
        }
        case EventTypes::NoteOff:
            for (const auto& ref : effectValueFeedbacks) {
                JamModeInstrumentFeedbackBase* part = ref.get();
                if (!part) continue;
                // Rest values are one list for all presets, so releasing a pad needs no preset
                // index.
                if (part->parameterIndex < 0 || part->parameterIndex >= int(effect->effectParameterRestValues.size())) {
                    ReportBadEffectIndex("rest value " + std::to_string(part->parameterIndex));
                    continue;
                }
                part->SetValue(effect->effectParameterRestValues[size_t(part->parameterIndex)]);
            }
            return;
        case EventTypes::NoteDown:
            return;
    }
    // Every case above returns, so only a value outside the three states gets here.
    throw Engine::ArgumentOutOfRangeException("noteEvent.state");
}

void JamModeInstrumentFeedback::ReportBadEffectIndex(const std::string& what) {
    // Once per model: a held pad would otherwise repeat it every replayed step.
    if (_reportedBadEffectIndex) return;
    _reportedBadEffectIndex = true;
    Engine::Debug::LogWarning(name() + ": the effect has no " + what + "; its parts stay as they are");
}

void JamModeInstrumentFeedback::SetHidden(bool state) {
    if (Engine::GameObject* hidden = _instrumentHidden.get()) hidden->SetActive(state);
    if (Engine::GameObject* active = instrumentActive.get()) active->SetActive(!state);
}

}  // namespace Zephyn::JamMode
