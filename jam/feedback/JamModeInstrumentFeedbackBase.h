#pragma once
// A part of an instrument model that answers notes: it may react to every note it is given (Ping)
// and show one effect parameter of the pad held (SetValue). The model's author places the kinds.
#include "engine/core/Behaviour.h"

namespace Zephyn::JamMode {

class JamModeInstrumentFeedbackBase : public Engine::Behaviour {
    ZE_OBJECT(JamModeInstrumentFeedbackBase, "Zephyn.JamMode.JamModeInstrumentFeedbackBase", Engine::Behaviour)

public:
    // Authored: which effect parameter of the instrument the part shows.
    int parameterIndex = 0;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("parameterIndex", parameterIndex);
    }

    virtual void Ping() {}
    // value is the parameter's mixer value, in the effect asset's units.
    virtual void SetValue(float value) { (void)value; }
};

}  // namespace Zephyn::JamMode
