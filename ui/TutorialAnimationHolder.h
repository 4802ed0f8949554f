#pragma once
// Holds the animation of the tutorial message on screen, or the box's static pictures when the
// message has none.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class TutorialAnimationHolder : public Engine::Behaviour {
    ZE_OBJECT(TutorialAnimationHolder, "TutorialAnimationHolder", Engine::Behaviour)

public:
    // Authored: shown only while the message has no animation.
    std::vector<Engine::Ref<Engine::Image>> noAnimGraphics;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("noAnimGraphics", noAnimGraphics);
    }

    // Replaces the shown animation by a copy of animationTemplate; null shows the static pictures.
    void ShowAnimation(Engine::GameObject* animationTemplate);
    // The copy on screen; can be null.
    Engine::GameObject* CurrentAnimation() const { return _currentAnimation.get(); }

private:
    Engine::Ref<Engine::GameObject> _currentAnimation;
};
