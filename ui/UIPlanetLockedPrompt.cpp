/*
 * Words the locked prompt for a sun or a planet and shows it with its sounds. A caller picks the
 * wording with one of the two SetLockedText overloads, assigns OnOK and then calls Show. The order
 * matters for OnOK: Show hands the button the action held at that moment, so one assigned later
 * takes effect only at the next Show.
 */
#include "ui/UIPlanetLockedPrompt.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIText.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunObject.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIPlanetLockedPrompt)

void UIPlanetLockedPrompt::Show() {
    if (AudioSystem::AudioEventTrigger* sound = audioOpen.get()) sound->OnPlay(gameObject());
    // The delayed action runs a second later, so it holds a Ref and checks it again in case the
    // prompt is gone by then.
    Engine::Ref<UIPlanetLockedPrompt> self(this);
    Heddlow::Utilities::Ticker::DelayedAction(1.0f, [self] {
        UIPlanetLockedPrompt* prompt = self.get();
        if (AudioSystem::AudioEventTrigger* sound = prompt ? prompt->audioOrbit.get() : nullptr)
            sound->OnPlay(prompt->gameObject());
    });
    gameObject()->SetActive(true);
    if (ZephynUIButton* button = okButton.get()) button->onTapUp = OnOK;
}

void UIPlanetLockedPrompt::SetLockedText(SunObject* sun) {
    const SunObject::RequiredSunData* required = sun ? sun->GetRequiredSystemsToUnlock() : nullptr;
    const SunSystemDataObject* system = required ? required->sunDataObject.get() : nullptr;
    // All or nothing: without a required system neither the texts nor the button label are
    // touched, and the earlier wording stays.
    if (!system) return;
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(lockedHeaderStringSun, this));
    // Two lines of rich text: the unlock phrase, then the completion phrase with the system's name
    // tinted in its own sun colour.
    if (Engine::Text* text = lockedText.get())
        text->SetText(Localized(toUnlockString, this) + "<br>" + Localized(completeString, this) + " <color=#" +
                      HexRGB(system->defaultSunColor) + ">" + system->systemName + "</color>");
    if (ZephynUIButton* button = okButton.get()) button->SetButtonText(Localized(okText, this));
}

void UIPlanetLockedPrompt::Hide() { gameObject()->SetActive(false); }

// Unlike the sun overload, this one writes the texts even when a link is missing: a missing colour
// becomes white and a missing name an empty string.
void UIPlanetLockedPrompt::SetLockedText(Planet* planet) {
    const Planet::RequiredPlanetData* required = planet ? planet->GetRequiredPlanetToUnlock() : nullptr;
    const PlanetDataObject* data = required ? required->planetDataObject.get() : nullptr;
    const PlanetStyleObject* style = required ? required->planetStyle.get() : nullptr;
    const SunSystemDataObject* system = data ? data->parentSunSystem.get() : nullptr;
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(lockedHeaderStringPlanet, this));
    // Three lines: the unlock phrase, the planet's name in the header colour of its style, and the
    // system's name in its sun colour.
    if (Engine::Text* text = lockedText.get())
        text->SetText(Localized(toUnlockString, this) + "<br>" + Localized(completeString, this) + " <color=#" +
                      HexRGB(style ? style->headerColor : Engine::Color(1, 1, 1, 1)) + ">" +
                      (data ? data->displayName : std::string()) + "</color><br>" + Localized(inTheSystemString, this) +
                      " <color=#" + HexRGB(system ? system->defaultSunColor : Engine::Color(1, 1, 1, 1)) + ">" +
                      (system ? system->systemName : std::string()) + "</color>");
    if (ZephynUIButton* button = okButton.get()) button->SetButtonText(Localized(okText, this));
}

}  // namespace Zephyn::UI
