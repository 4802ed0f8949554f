#pragma once
// The touch title screen: the logo animation, a start text and two start buttons, of which the
// main one slides up from below the screen. The title state binds the buttons.
#include "audio/AudioEventTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIGameTitlePointer : public Engine::Behaviour {
    ZE_OBJECT(UIGameTitlePointer, "Zephyn.UI.UIGameTitlePointer", Engine::Behaviour)

public:
    // Authored; references can be null.
    Engine::Ref<Engine::Text> pressToStartText;
    Engine::LocalizedString localizedStartStringTouch;
    Engine::LocalizedString localizedStartStringMouse;
    Engine::LocalizedString localizedStartStringNormalGalaxy;
    Engine::LocalizedString localizedStartStringExtraGalaxy;
    Engine::Ref<ZephynUIButton> startButtonMain;
    Engine::Ref<ZephynUIButton> startButtonPatch;
    Engine::Ref<Engine::Animator> logoAnimator;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioAmbienceLoop;
    // The mobile title brings its button in sooner.
    bool isMobileMenu = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pressToStartText", pressToStartText);
        v("localizedStartStringTouch", localizedStartStringTouch);
        v("localizedStartStringMouse", localizedStartStringMouse);
        v("localizedStartStringNormalGalaxy", localizedStartStringNormalGalaxy);
        v("localizedStartStringExtraGalaxy", localizedStartStringExtraGalaxy);
        v("startButtonMain", startButtonMain);
        v("startButtonPatch", startButtonPatch);
        v("logoAnimator", logoAnimator);
        v("audioAmbienceLoop", audioAmbienceLoop);
        v("isMobileMenu", isMobileMenu);
    }

    // Seconds from the first show to the main button's slide, and the slide's length.
    static constexpr float MobileButtonDelay = 1.5f;
    static constexpr float ButtonDelay = 3.25f;
    static constexpr float ButtonSlideSeconds = 0.25f;

    // A second call only hides the title.
    void Init();
    void Show();
    void Hide();
    // The later shows: logo idle, main button in at once.
    void ShowFromGamepad();
    void AnimateIn();
    // After delay seconds (scaled), moves rect's anchored position from start to target over
    // duration with a sine ease-out. rect can be null.
    void AnimateButton(float delay, float duration, Engine::RectTransform* rect, Engine::Vector2 startPosition,
                       Engine::Vector2 targetPosition);
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }

    bool DidShowTitle() const { return _didShowTitle; }
    bool DidPlayAnimation() const { return _didPlayAnimation; }
    Engine::Vector2 ButtonMainStartPosition() const { return _buttonMainStartPosition; }
    Engine::Vector2 ButtonMainScreenPosition() const { return _buttonMainScreenPosition; }

private:
    Engine::RectTransform* MainRect() const;
    void ShowLogo(const char* trigger);

    bool _didPlayAnimation = false;
    Engine::Vector2 _buttonMainStartPosition;
    Engine::Vector2 _buttonMainScreenPosition;
    Engine::Vector2 _buttonPatchStartPosition;
    Engine::Vector2 _buttonPatchScreenPosition;
    bool _didShowTitle = false;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
