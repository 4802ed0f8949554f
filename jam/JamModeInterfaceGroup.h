#pragma once
// The jam screen of one orientation: its input interfaces, playback ring, recorder watch,
// instrument name, touch and controller navigation, recording frame and canvas.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceBase;
class JamModeNavigationBase;
class JamModeObjectInfo;
class JamModePlaybackTrack;
class JamModeRecorderInterface;

class JamModeInterfaceGroup : public Engine::Behaviour {
    ZE_OBJECT(JamModeInterfaceGroup, "Zephyn.JamMode.JamModeInterfaceGroup", Engine::Behaviour)

public:
    // Authored. The first interface is the fallback of the interface choice.
    std::vector<Engine::Ref<JamModeInputInterfaceBase>> jamModeInputInterfaces;
    Engine::Ref<JamModeRecorderInterface> jamModeRecorderInterface;
    Engine::Ref<JamModePlaybackTrack> jamModePlaybackTrack;
    Engine::Ref<JamModeObjectInfo> jamModeObjectInfo;
    Engine::Ref<JamModeNavigationBase> jamModeNavigationNormal;
    Engine::Ref<JamModeNavigationBase> jamModeNavigationSwitch;
    // Shown while recording.
    Engine::Ref<Engine::GameObject> recordingFrame;
    Engine::Ref<Engine::GameObject> canvas;
    // Inset for a display notch.
    Engine::Ref<Engine::RectTransform> safeAreaPanel;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("jamModeInputInterfaces", jamModeInputInterfaces);
        v("jamModeRecorderInterface", jamModeRecorderInterface);
        v("jamModePlaybackTrack", jamModePlaybackTrack);
        v("jamModeObjectInfo", jamModeObjectInfo);
        v("jamModeNavigationNormal", jamModeNavigationNormal);
        v("jamModeNavigationSwitch", jamModeNavigationSwitch);
        v("recordingFrame", recordingFrame);
        v("canvas", canvas);
        v("safeAreaPanel", safeAreaPanel);
        v("_notchOffset", _notchOffset);
    }

    // Width and height of the group's rectangle; zero without one.
    Engine::Vector2 GetScreenDimensions() const;

    void Awake() override;
    // Makes room for a display notch.
    void Update() override;

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    float _notchOffset = 55.0f;
};

}  // namespace Zephyn::JamMode
