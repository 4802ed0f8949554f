#pragma once
// A two-button prompt, sliding in from below, offering to play the planet's instrument or to go
// on to the next planet. Nothing binds its buttons.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ZephynUIButton.h"

namespace Zephyn::UI {

class UIGotoJamPrompt : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(UIGotoJamPrompt, "Zephyn.UI.UIGotoJamPrompt", Engine::Behaviour)

public:
    // Content binds Init to UI events.
    bool CallBoundMethod(const std::string& method) override {
        if (method == "Init") {
            Init();
            return true;
        }
        return false;
    }

    Engine::Ref<ZephynUIButton> yesButton;
    Engine::Ref<ZephynUIButton> noButton;
    Engine::Ref<Engine::Text> headerText;
    Engine::LocalizedString whereToString;
    Engine::LocalizedString nextPlanetString;
    Engine::LocalizedString playInstrumentString;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("yesButton", yesButton);
        v("noButton", noButton);
        v("headerText", headerText);
        v("whereToString", whereToString);
        v("nextPlanetString", nextPlanetString);
        v("playInstrumentString", playInstrumentString);
    }

    // Units below its place the prompt waits before sliding in.
    static constexpr float OutDistance = 600.0f;

    // First successful call only: the place it is authored at is where it slides to.
    void Init();
    // Waits delay seconds below its place, then slides in over 0.5 s.
    void Show(float delay);
    void Hide(bool instant);

    void Start() override { Init(); }
    void OnEnable() override { Init(); }

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vector2 _positionOut;
    Engine::Vector2 _positionIn;
    bool _isInit = false;
};

}  // namespace Zephyn::UI
