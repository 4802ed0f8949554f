#pragma once
// The touch navigation: record, clear and save as buttons on the jam screen. The buttons' looks
// and bindings come with the jam controls; here are the actions they run.
#include "jam/navigation/JamModeNavigationBase.h"

namespace Zephyn::JamMode {

class JamModeNavigationNormal : public JamModeNavigationBase {
    ZE_OBJECT(JamModeNavigationNormal, "Zephyn.JamMode.JamModeNavigationNormal", JamModeNavigationBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeNavigationBase::Reflect(v);
    }

    // Recording on when off, off when on.
    void OnTapRecord();
    // Clears the current recording, when there is one.
    void OnTapClear();
    // Hands over to the save sequence (the handler ignores it early in the jam).
    void OnTapSave();
};

}  // namespace Zephyn::JamMode
