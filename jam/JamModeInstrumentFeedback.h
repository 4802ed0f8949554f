#pragma once
// The 3D model of a jam instrument, spawned and held by its planet's core. It shows a hidden look
// until the instrument is released and, in jam mode, belongs to the jam that set it up; its
// reactions to live and replayed notes come with the model's parts.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"

namespace Zephyn::JamMode {

class JamModeHandler;
class JamModeObjectBase;

class JamModeInstrumentFeedback : public Engine::Behaviour {
    ZE_OBJECT(JamModeInstrumentFeedback, "Zephyn.JamMode.JamModeInstrumentFeedback", Engine::Behaviour)

public:
    // Authored: the visible model; may be null.
    Engine::Ref<Engine::GameObject> instrumentActive;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("instrumentActive", instrumentActive);
    }

    // The model's own set-up when the core spawns it: remembers its rotation and makes the hidden
    // look, a copy of the visible model under the model.
    void Init();
    // The jam set-up: the jam and its instrument.
    void Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase);
    // The jam handler is switched off.
    void Disable();
    // Shows the hidden look (true) or the visible model (false).
    void SetHidden(bool state);

    Engine::Quaternion InitialRotation() const { return _initialRotation; }
    JamModeHandler* JamHandler() const { return _jamModeHandler.get(); }
    JamModeObjectBase* JamObject() const { return _jamModeObjectBase.get(); }
    Engine::GameObject* InstrumentHidden() const { return _instrumentHidden.get(); }

private:
    Engine::Ref<JamModeObjectBase> _jamModeObjectBase;
    Engine::Ref<JamModeHandler> _jamModeHandler;
    Engine::Ref<Engine::GameObject> _instrumentHidden;
    Engine::Quaternion _initialRotation = Engine::Quaternion::identity;
};

}  // namespace Zephyn::JamMode
