#pragma once
// A small in-game panel holding the current planet's row of animated completion icons.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventTrigger.h"
#include "ui/UIPlanetProgress.h"

namespace Zephyn::UI {

class UIPlanetPanel : public Engine::Behaviour, public Engine::IUIEventTarget {
    ZE_OBJECT(UIPlanetPanel, "Zephyn.UI.UIPlanetPanel", Engine::Behaviour)

public:
    // Content binds Init, Show, Hide to UI events.
    bool CallBoundMethod(const std::string& method) override {
        if (method == "Init") {
            Init();
            return true;
        }
        if (method == "Show") {
            Show();
            return true;
        }
        if (method == "Hide") {
            Hide();
            return true;
        }
        return false;
    }

    struct PanelAnimation {
        float size = 0.0f;
        // Seconds.
        float duration = 0.0f;

        template <class V>
        void Reflect(V& v) {
            v("size", size);
            v("duration", duration);
        }
    };

    Engine::Ref<UIPlanetProgress> uiPlanetProgress;
    PanelAnimation showAnimation;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("uiPlanetProgress", uiPlanetProgress);
        v("showAnimation", showAnimation);
    }

    void Init();
    // Only while hidden; the icons update once the show's duration has passed.
    void Show();
    // Only while shown.
    void Hide();
    bool IsHidden() const { return _isHidden; }

private:
    bool _isHidden = false;
};

}  // namespace Zephyn::UI
