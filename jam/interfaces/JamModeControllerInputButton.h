#pragma once
// One direction button of the gamepad jam interface: the left stick pointed its way, or its d-pad
// button, presses its note on the owning interface; turning the stick away or letting the d-pad
// button go releases the note it pressed. It slides in from below, and flashes red and wobbles
// while held or pinged.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::JamMode {

class JamModeInputInterfaceBase;

class JamModeControllerInputButton : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(JamModeControllerInputButton, "Zephyn.JamMode.JamModeControllerInputButton", Engine::Behaviour)

public:
    // Authored: the stick direction and d-pad button the button answers.
    Engine::Vector2 thisDirection;
    // Authored: the cosine between stick and thisDirection that presses the button.
    float dotThreshold = 0.7f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("thisDirection", thisDirection);
        v("dotThreshold", dotThreshold);
    }

    // Parks the button two screen heights down and listens to the controller; buttonIndex is the
    // note it plays. The threshold returns to its authored value (the one at the first set-up).
    void Init(JamModeInputInterfaceBase* jamModeInputInterfaceBase, int buttonIndex);
    // Slides in over 0.75 s after delay seconds.
    void Show(float delay);
    // Slides out over 0.25 s after delay seconds, and stops listening at once.
    void Hide(float delay);
    void Ping();
    void SetInputActive(bool state) { _isInputActive = state; }
    // Up, Down or Left for those unit directions; Right for any other.
    XPlatButton GetButtonFromDirection() const;

    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    int CurrentButtonIndex() const { return _currentButtonIndex; }
    Engine::Vector2 InitialPosition() const { return _initialPosition; }
    bool IsPressed() const { return _isPressed; }
    bool IsInputActive() const { return _isInputActive; }
    float WobbleAmount() const { return _wobbleAmount; }
    float AuthoredDotThreshold() const { return _authoredDotThreshold.value_or(dotThreshold); }
    JamModeInputInterfaceBase* Owner() const { return _jamModeInputInterface.get(); }
    // Stops listening to the controller (several times is harmless).
    void Detach();

    // The held or pinged look.
    void Update() override;

private:
    Heddlow::Utilities::Ticker::Tracker& DelayTracker();
    Heddlow::Utilities::Ticker::Tracker& AnimateTracker();
    void Press();
    void Release();

    Engine::Ref<JamModeInputInterfaceBase> _jamModeInputInterface;
    Engine::Ref<Engine::Image> _image;
    int _currentButtonIndex = 0;
    bool _isPressed = false;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _buttonScale{1.0f, 1.0f};
    float _wobbleAmount = 0.0f;
    Engine::Vector2 _initialPosition;
    int _buttonDownIndex = 0;
    bool _isInputActive = false;
    // Whether the press being held came from the stick (else from the d-pad).
    bool _pressedByStick = false;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _delayTracker;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _animateTracker;
    // A layout may loosen the threshold for one jam; the next set-up brings this back.
    std::optional<float> _authoredDotThreshold;
};

}  // namespace Zephyn::JamMode
