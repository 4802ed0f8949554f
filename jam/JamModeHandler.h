#pragma once
// The one controller of jam mode, placed in the game scene. The planet core registers the
// instrument model it spawns here, for the jam to address.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn::JamMode {

class JamModeInstrumentFeedback;

class JamModeHandler : public Engine::Behaviour {
    ZE_OBJECT(JamModeHandler, "Zephyn.JamMode.JamModeHandler", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    // The scene's handler; null before one is created.
    static JamModeHandler* Instance();

    void RegisterJamModel(JamModeInstrumentFeedback* instrumentFeedback);
    // The registered model; null before.
    JamModeInstrumentFeedback* InstrumentFeedback() const { return _jamModeInstrumentFeedback.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<JamModeInstrumentFeedback> _jamModeInstrumentFeedback;
};

}  // namespace Zephyn::JamMode
