#pragma once
// The 3D model of a jam instrument, spawned and held by its planet's core. Until the instrument is
// released it shows a hidden look: a dimmed copy of the visible model in the hidden material. In jam
// mode it belongs to the jam that set it up: every live note and the first note of each replayed
// step make its parts jump, flash or fire, and an effect pad moves the parts that show its values.
#include <vector>

#include "audio/RecorderEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Material.h"
#include "jam/feedback/JamModeInstrumentFeedbackBase.h"

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;

class JamModeInstrumentFeedback : public Engine::Behaviour {
    ZE_OBJECT(JamModeInstrumentFeedback, "Zephyn.JamMode.JamModeInstrumentFeedback", Engine::Behaviour)

public:
    // Authored: a note pings one of feedbackNotes (picked by its pitch) and every one of
    // generalFeedbacks; effectValueFeedbacks show the held pad's values. Entries may be null.
    std::vector<Engine::Ref<JamModeInstrumentFeedbackBase>> feedbackNotes;
    // Notes are turned into pitches by the conductor before a part is picked.
    bool useScaledNotes = true;
    std::vector<Engine::Ref<JamModeInstrumentFeedbackBase>> generalFeedbacks;
    std::vector<Engine::Ref<JamModeInstrumentFeedbackBase>> effectValueFeedbacks;
    // Authored: the material of the hidden look, and the visible model; either may be null.
    Engine::Ref<Engine::Material> hiddenMaterial;
    Engine::Ref<Engine::GameObject> instrumentActive;
    // Added to a note before the conductor maps it.
    int rootNoteOffset = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("feedbackNotes", feedbackNotes);
        v("useScaledNotes", useScaledNotes);
        v("generalFeedbacks", generalFeedbacks);
        v("effectValueFeedbacks", effectValueFeedbacks);
        v("hiddenMaterial", hiddenMaterial);
        v("instrumentActive", instrumentActive);
        v("rootNoteOffset", rootNoteOffset);
    }

    // The shader property id of "_BaseColor".
    static int BaseColor();

    // The model's own set-up when the core spawns it: remembers its rotation and makes the hidden
    // look, a copy of the visible model under the model, tinted from the current planet's style.
    void Init();
    // The jam set-up: the jam and its instrument; listens to the sixteenth tick (once, however
    // often it is set up).
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase);
    // The jam handler is switched off: stops listening.
    void Disable();
    // A live note-on or effect note-off of the jam, or a replayed step's first note: the general
    // parts, the note parts of its notes and, for an effect, the value parts answer it. The last
    // one is kept. An effect event of another state throws ArgumentOutOfRangeException.
    void HandleNote(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase);
    // The replay of the step the recorder has just played.
    void OnTick16();
    const Recorder::Event& LastNote() const { return _lastNote; }
    JamModeObjectBase* LastNoteObject() const { return _lastNoteObject.get(); }
    // Shows the hidden look (true) or the visible model (false).
    void SetHidden(bool state);

    // The model's local rotation at its set-up.
    Engine::Quaternion InitialRotation() const { return _initialRotation; }
    Engine::GameObject* InstrumentHidden() const { return _instrumentHidden.get(); }
    JamModeHandler* JamHandler() const { return _jamModeHandler.get(); }
    JamModeObjectBase* JamObject() const { return _jamModeObjectBase.get(); }

    void OnDestroy() override;

private:
    // The note part a pitch picks: k wrapped into the list, in single precision as authored
    // models were tuned with.
    JamModeInstrumentFeedbackBase* NotePart(int note) const;
    void SetEffectValues(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase);
    void ReportBadEffectIndex(const std::string& what);

    bool _subscribed = false;
    bool _reportedBadEffectIndex = false;
    Recorder::Event _lastNote;
    Engine::Ref<JamModeObjectBase> _lastNoteObject;
    Engine::Ref<JamModeObjectBase> _jamModeObjectBase;
    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<Engine::GameObject> _instrumentHidden;
    Engine::Quaternion _initialRotation = Engine::Quaternion::identity;
    Engine::MaterialPropertyBlock _materialProperty;
};

}  // namespace Zephyn::JamMode
