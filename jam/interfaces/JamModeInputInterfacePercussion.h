#pragma once
// The pads of a percussion kit: one touch button per instrument of the kit.
// The handler chooses it by the jam object's kind; its playing comes with the interfaces.
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputInterfacePercussion : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfacePercussion, "Zephyn.JamMode.JamModeInputInterfacePercussion", JamModeInputInterfaceBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
    }
};

}  // namespace Zephyn::JamMode
