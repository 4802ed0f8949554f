#pragma once
// The four effect pads: a held pad drives the jam object's mixer parameters.
// The handler chooses it by the jam object's kind; its playing comes with the interfaces.
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceEffect : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceEffect, "Zephyn.JamMode.JamModeInputInterfaceEffect", JamModeInputInterfaceBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
    }
};

}  // namespace Zephyn::JamMode
