#pragma once
// The keys of a chromatic instrument: one touch button per note of the jam object.
// The handler chooses it by the jam object's kind; its playing comes with the interfaces.
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceChromatic : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceChromatic, "Zephyn.JamMode.JamModeInputInterfaceChromatic", JamModeInputInterfaceBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
    }
};

}  // namespace Zephyn::JamMode
