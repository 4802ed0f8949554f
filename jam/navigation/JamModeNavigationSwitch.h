#pragma once
// The controller navigation: record, clear and save on gamepad buttons, each with its line in the
// jam screen's button legend. While shown it listens to the controller; the clear line shows only
// once there is something to clear, and the record line turns red while recording.
#include "engine/core/Ref.h"
#include "foundation/input/RemoteReceivers.h"
#include "jam/navigation/JamModeNavigationBase.h"
#include "ui/LegendData.h"

namespace Zephyn::UI::Switch {
class LegendItem;
}

namespace Zephyn::JamMode {

class JamModeNavigationSwitch : public JamModeNavigationBase, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(JamModeNavigationSwitch, "Zephyn.JamMode.JamModeNavigationSwitch", JamModeNavigationBase)

public:
    // Authored legend lines and the records they show; lines may be null.
    Engine::Ref<UI::Switch::LegendItem> playRandomLegend;
    Engine::Ref<UI::Switch::LegendItem> recordLegend;
    Engine::Ref<UI::Switch::LegendItem> clearButtonLegend;
    Engine::Ref<UI::Switch::LegendItem> continueLegend;
    UI::Switch::LegendData playRandomLegendData;
    UI::Switch::LegendData recordLegendData;
    UI::Switch::LegendData clearLegendData;
    UI::Switch::LegendData continueLegendData;

    template <class V>
    void Reflect(V& v) {
        JamModeNavigationBase::Reflect(v);
        v("playRandomLegend", playRandomLegend);
        v("recordLegend", recordLegend);
        v("clearButtonLegend", clearButtonLegend);
        v("continueLegend", continueLegend);
        v("playRandomLegendData", playRandomLegendData);
        v("recordLegendData", recordLegendData);
        v("clearLegendData", clearLegendData);
        v("continueLegendData", continueLegendData);
    }

    // On, listening to the controller, and its legend lines written.
    void Show() override;
    // Off, and no longer listening.
    void Hide() override;
    // The record line red while recording, white otherwise.
    void SetRecordButtonIsRecording(bool state) override;
    // The clear line shown exactly while there is something to clear.
    void SetClearActive(bool state) override;

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    // Presses: Back saves, Retry clears, Cycle switches recording.
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnDisable() override;
};

}  // namespace Zephyn::JamMode
