#pragma once
// One touch and keyboard button of a jam interface: a tap, a drag onto it or its key presses its
// note on the owning interface; a release of that press lets it go. It waits one screen height
// below its place until shown, and flashes red and wobbles when its note is pinged.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zephyn::UI {
class ZephynUIButton;
}

namespace Zephyn::JamMode {

class JamModeInputInterfaceBase;

class JamModeInputButton : public Engine::Behaviour {
    ZE_OBJECT(JamModeInputButton, "Zephyn.JamMode.JamModeInputButton", Engine::Behaviour)

public:
    // Authored: the tap surface, and the label naming the button's key; either may be null.
    Engine::Ref<UI::ZephynUIButton> button;
    Engine::Ref<Engine::Text> keyboardButton;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("button", button);
        v("keyboardButton", keyboardButton);
    }

    // buttonPosition and buttonSize in the parent's UI units; scaleIndex is the note index played,
    // buttonIndex the button's place (it picks the key).
    void Init(JamModeInputInterfaceBase* jamModeInputInterfaceBase, Engine::Vector2 buttonPosition, Engine::Vector2 buttonSize,
              int scaleIndex, int buttonIndex);
    // Slides in from below over 0.75 s, after delay seconds.
    void Show(float delay);
    // Slides out below over 0.5 s, after delay seconds.
    void Hide(float delay);
    void OnTapDown();
    void OnTapUp();
    void OnPointerDragOver();
    void OnPointerOut();
    void Ping();

    int ScaleIndex() const { return _scaleIndex; }
    int ButtonIndex() const { return _buttonIndex; }
    bool IsPressed() const { return _isPressed; }
    Engine::Vector2 InitialPosition() const { return _initialPosition; }
    Engine::Vector2 ButtonScale() const { return _buttonScale; }
    float WobbleAmount() const { return _wobbleAmount; }
    JamModeInputInterfaceBase* Owner() const { return _jamModeInputInterface.get(); }

    // Keys, then the ping's wobble and flash.
    void Update() override;

private:
    // The height of the jam screen holding the button; 0 outside one.
    float GroupHeight() const;
    bool KeysCount() const;

    Engine::Ref<JamModeInputInterfaceBase> _jamModeInputInterface;
    Engine::Ref<Engine::Image> _image;
    int _scaleIndex = 0;
    bool _isPressed = false;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _buttonScale{1.0f, 1.0f};
    float _wobbleAmount = 0.0f;
    Engine::Vector2 _initialPosition;
    int _buttonIndex = 0;
    // Between a Show and the next Hide: only then do its keys play.
    bool _shown = false;
    // The surface whose actions lead here; authored pads are set up again at every jam.
    Engine::Ref<UI::ZephynUIButton> _boundSurface;
};

}  // namespace Zephyn::JamMode
