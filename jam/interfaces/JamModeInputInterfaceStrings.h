#pragma once
// The strings of a string instrument, played by dragging across them.
// The handler chooses it by the jam object's kind; its playing comes with the interfaces.
#include "jam/interfaces/JamModeInputInterfaceBase.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceStrings : public JamModeInputInterfaceBase {
    ZE_OBJECT(JamModeInputInterfaceStrings, "Zephyn.JamMode.JamModeInputInterfaceStrings", JamModeInputInterfaceBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeInputInterfaceBase::Reflect(v);
    }
};

}  // namespace Zephyn::JamMode
