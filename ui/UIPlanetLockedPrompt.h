#pragma once
// The prompt of the locked-planet and locked-sun states, naming what must be completed first,
// with an OK button whose action the locked state sets before showing it.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"

namespace Zephyn {
class Planet;
class SunObject;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class ZephynUIButton;

class UIPlanetLockedPrompt : public Engine::Behaviour {
    ZE_OBJECT(UIPlanetLockedPrompt, "Zephyn.UI.UIPlanetLockedPrompt", Engine::Behaviour)

public:
    Engine::LocalizedString lockedHeaderStringPlanet;
    Engine::LocalizedString lockedHeaderStringSun;
    Engine::LocalizedString toUnlockString;
    Engine::LocalizedString completeString;
    Engine::LocalizedString inTheSystemString;
    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> lockedText;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOpen;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOrbit;
    Engine::LocalizedString okText;
    // Can be null.
    Engine::Ref<ZephynUIButton> okButton;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("lockedHeaderStringPlanet", lockedHeaderStringPlanet);
        v("lockedHeaderStringSun", lockedHeaderStringSun);
        v("toUnlockString", toUnlockString);
        v("completeString", completeString);
        v("inTheSystemString", inTheSystemString);
        v("headerText", headerText);
        v("lockedText", lockedText);
        v("audioOpen", audioOpen);
        v("audioOrbit", audioOrbit);
        v("okText", okText);
        v("okButton", okButton);
    }

    // Set by the locked states before Show; the OK button's release runs it.
    std::function<void()> OnOK;

    // The locked-sun wording: the system the sun waits for, in its sun colour. Nothing for a null
    // sun or one that waits for nothing.
    void SetLockedText(SunObject* sun);
    // The opening sound, the orbit sound 1 s later, the prompt on, the OK button bound to OnOK.
    void Show();
    void Hide();
    // Names the planet to complete first and its system; needs a required planet not yet completed.
    void SetLockedText(Planet* planet);
};

}  // namespace Zephyn::UI
