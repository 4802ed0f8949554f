#pragma once
// One tutorial message: how long after the request it appears and what it says for each way of
// playing. Read-only authored data.
#include <string>

#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"

namespace Zephyn {

class TutorialMessageObject : public Engine::ScriptableObject {
    ZE_OBJECT(TutorialMessageObject, "Zephyn.TutorialMessageObject", Engine::ScriptableObject)

public:
    // Stored with the asset; every message is shown at most once per run whatever it says.
    enum class DisplayFrequency { Everytime = 0, OncePerSession = 1, OncePerGame = 2 };

    // Seconds between the request and the appearance of the box.
    float messageDelay = 1.0f;
    // Any of them may be empty.
    Engine::LocalizedString textMessageMouse;
    Engine::LocalizedString textMessageTouch;
    Engine::LocalizedString textMessageGamepad;
    // Optional template of the message's animation.
    Engine::Ref<Engine::GameObject> animationTemplate;
    DisplayFrequency displayFrequency = DisplayFrequency::Everytime;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("messageDelay", messageDelay);
        v("textMessageMouse", textMessageMouse);
        v("textMessageTouch", textMessageTouch);
        v("textMessageGamepad", textMessageGamepad);
        v("animationTemplate", animationTemplate);
        v("displayFrequency", displayFrequency);
    }

    // The localised text for the running platform and input: the gamepad text on consoles, the
    // mouse text off mobiles, else the touch text, else the mouse text; empty when none applies.
    std::string GetMessageForPlatform() const;
};

}  // namespace Zephyn
