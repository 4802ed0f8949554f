#pragma once
// One string of the string interface: a tap or a finger swept onto it plays its note on the
// owning interface. A plucked string swings as a drawn line for a few seconds, largest in its
// middle, and glows in the planet's core colour while it swings.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Zephyn::JamMode {

class JamModeInputInterfaceBase;

class JamModeInputString : public Engine::Behaviour {
    ZE_OBJECT(JamModeInputString, "Zephyn.JamMode.JamModeInputString", Engine::Behaviour)

public:
    static constexpr int kPoints = 100;

    // Authored: the tap surface and the drawn line; either may be null.
    Engine::Ref<UI::ZephynUIButton> button;
    // The largest sideways swing, in UI units.
    float wobbleScale = 10.0f;
    // Radians per second.
    float wobbleSpeed = 20.0f;
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    // Seconds of swing after a pluck; the last one dies away.
    float wobbleDuration = 5.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("button", button);
        v("wobbleScale", wobbleScale);
        v("wobbleSpeed", wobbleSpeed);
        v("lineRenderer", lineRenderer);
        v("wobbleDuration", wobbleDuration);
    }

    // buttonPosition and buttonSize in the parent's UI units; buttonIndex is the note played.
    void Init(JamModeInputInterfaceBase* jamModeInputInterfaceBase, Engine::Vector2 buttonPosition, Engine::Vector2 buttonSize,
              int buttonIndex);
    // Swings for wobbleDuration seconds from now.
    void Ping();
    void OnTapDown();
    void OnTapUp();
    void OnPointerDragOver();
    void OnPointerOut();

    int ButtonIndex() const { return _buttonIndex; }
    Engine::RectTransform* RectTransform() const { return GetComponent<Engine::RectTransform>(); }
    bool IsPressed() const { return _isPressed; }
    // 0 (at rest) to 1 (full swing).
    float WobbleAmount() const { return _wobbleAmount; }
    const std::vector<Engine::Vector3>& LinePositions() const { return linePositions; }
    JamModeInputInterfaceBase* Owner() const { return _jamModeInputInterface.get(); }

    void Update() override;

private:
    Engine::Ref<JamModeInputInterfaceBase> _jamModeInputInterface;
    int _buttonIndex = 0;
    bool _isPressed = false;
    float _wobbleAmount = 0.0f;
    std::vector<Engine::Vector3> linePositions = std::vector<Engine::Vector3>(kPoints);
    std::vector<float> _linePositionHeights = std::vector<float>(kPoints, 0.0f);
    float _wobbleTimer = 0.0f;
    float _sineTimer = 0.0f;
    // The surface whose actions lead here, so that a second set-up adds none again.
    Engine::Ref<UI::ZephynUIButton> _boundSurface;
};

}  // namespace Zephyn::JamMode
