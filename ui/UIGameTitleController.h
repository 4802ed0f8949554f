#pragma once
// The controller title screen: the logo animation and a start prompt carrying the controller's
// button icon, which slides up from below the screen after the logo's intro.
#include "audio/AudioEventTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zephyn::UI {

class UIGameTitleController : public Engine::Behaviour {
    ZE_OBJECT(UIGameTitleController, "Zephyn.UI.UIGameTitleController", Engine::Behaviour)

public:
    // Authored; references can be null. The start string may hold "{A}" and the other tokens.
    Engine::Ref<Engine::Text> pressToStartText;
    Engine::LocalizedString localizedStartString;
    Engine::Ref<Engine::Animator> logoAnimator;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioAmbienceLoop;
    Engine::Ref<Engine::RectTransform> buttonRect;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pressToStartText", pressToStartText);
        v("localizedStartString", localizedStartString);
        v("logoAnimator", logoAnimator);
        v("audioAmbienceLoop", audioAmbienceLoop);
        v("buttonRect", buttonRect);
    }

    // First call only: the prompt rests where it is authored and starts a screen height below.
    void Init();
    void Show();
    void Hide();
    void StopAudio();
    // Input switched to a controller while the title is up: the prompt slides up over 0.5 s.
    void ShowFromPointer();

    bool DidPlayAnimation() const { return _didPlayAnimation; }
    Engine::Vector2 ButtonMainStartPosition() const { return _buttonMainStartPosition; }
    Engine::Vector2 ButtonMainScreenPosition() const { return _buttonMainScreenPosition; }

private:
    void Slide(float duration);

    bool _didPlayAnimation = false;
    Engine::Vector2 _buttonMainStartPosition;
    Engine::Vector2 _buttonMainScreenPosition;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
