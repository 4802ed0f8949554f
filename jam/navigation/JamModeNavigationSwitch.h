#pragma once
// The controller navigation: record, clear and save on gamepad buttons. While shown it listens to
// the controller; its button legends come with the jam controls.
#include "foundation/input/RemoteReceivers.h"
#include "jam/navigation/JamModeNavigationBase.h"

namespace Zephyn::JamMode {

class JamModeNavigationSwitch : public JamModeNavigationBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(JamModeNavigationSwitch, "Zephyn.JamMode.JamModeNavigationSwitch", JamModeNavigationBase)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeNavigationBase::Reflect(v);
    }

    // On, and listening to the controller.
    void Show() override;
    // Off, and no longer listening.
    void Hide() override;

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    // Presses: Back saves, Retry clears, Cycle switches recording.
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnDisable() override;
};

}  // namespace Zephyn::JamMode
