#pragma once
// The gamepad layout that plays any jam instrument kind.
// The handler chooses it by the jam object's kind; its playing comes with the interfaces.
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceController : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceController, "Zephyn.JamMode.JamModeInputInterfaceController", JamModeInputInterfaceBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
    }
};

}  // namespace Zephyn::JamMode
