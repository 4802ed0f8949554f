#pragma once
// The 3D model of a jam instrument, spawned and held by its planet's core. Until the instrument is
// released it shows a hidden look: a dimmed copy of the visible model in the hidden material. In jam
// mode it belongs to the jam that set it up; its reactions to live and replayed notes come with the
// model's parts.
#include "audio/RecorderEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Material.h"

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;

class JamModeInstrumentFeedback : public Engine::Behaviour {
    ZE_OBJECT(JamModeInstrumentFeedback, "Zephyn.JamMode.JamModeInstrumentFeedback", Engine::Behaviour)

public:
    // Authored: the material of the hidden look, and the visible model; either may be null.
    Engine::Ref<Engine::Material> hiddenMaterial;
    Engine::Ref<Engine::GameObject> instrumentActive;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("hiddenMaterial", hiddenMaterial);
        v("instrumentActive", instrumentActive);
    }

    // The shader property id of "_BaseColor".
    static int BaseColor();

    // The model's own set-up when the core spawns it: remembers its rotation and makes the hidden
    // look, a copy of the visible model under the model, tinted from the current planet's style.
    void Init();
    // The jam set-up: the jam and its instrument.
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase);
    // The jam handler is switched off.
    void Disable();
    // A live note-on or effect note-off of the jam, or a replayed step's first note: the model's
    // note parts answer it. The last one is kept.
    void HandleNote(const Recorder::Event& noteEvent, JamModeObjectBase* jamModeObjectBase);
    const Recorder::Event& LastNote() const { return _lastNote; }
    JamModeObjectBase* LastNoteObject() const { return _lastNoteObject.get(); }
    // Shows the hidden look (true) or the visible model (false).
    void SetHidden(bool state);

    // The model's local rotation at its set-up.
    Engine::Quaternion InitialRotation() const { return _initialRotation; }
    Engine::GameObject* InstrumentHidden() const { return _instrumentHidden.get(); }
    JamModeHandler* JamHandler() const { return _jamModeHandler.get(); }
    JamModeObjectBase* JamObject() const { return _jamModeObjectBase.get(); }

private:
    Recorder::Event _lastNote;
    Engine::Ref<JamModeObjectBase> _lastNoteObject;
    Engine::Ref<JamModeObjectBase> _jamModeObjectBase;
    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<Engine::GameObject> _instrumentHidden;
    Engine::Quaternion _initialRotation = Engine::Quaternion::identity;
    Engine::MaterialPropertyBlock _materialProperty;
};

}  // namespace Zephyn::JamMode
