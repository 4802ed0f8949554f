#include "ui/UIPlanetLockedPrompt.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Ticker.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystemDataObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIPlanetLockedPrompt)

void UIPlanetLockedPrompt::Show() {
    if (AudioSystem::AudioEventTrigger* sound = audioOpen.get()) sound->OnPlay(gameObject());
    Engine::Ref<UIPlanetLockedPrompt> self(this);
    Heddlow::Utilities::Ticker::DelayedAction(1.0f, [self] {
        UIPlanetLockedPrompt* prompt = self.get();
        if (AudioSystem::AudioEventTrigger* sound = prompt ? prompt->audioOrbit.get() : nullptr)
            sound->OnPlay(prompt->gameObject());
    });
    gameObject()->SetActive(true);
    if (ZephynUIButton* button = okButton.get()) button->onTapUp = OnOK;
}

void UIPlanetLockedPrompt::Hide() { gameObject()->SetActive(false); }

namespace {

std::string Hex(const Engine::Color& c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

}  // namespace

void UIPlanetLockedPrompt::SetLockedText(Planet* planet) {
    if (Engine::Text* header = headerText.get()) header->SetText(lockedHeaderStringPlanet.GetLocalizedString());
    const Planet::RequiredPlanetData* required = planet ? planet->GetRequiredPlanetToUnlock() : nullptr;
    const PlanetDataObject* data = required ? required->planetDataObject.get() : nullptr;
    const PlanetStyleObject* style = required ? required->planetStyle.get() : nullptr;
    const SunSystemDataObject* system = data ? data->parentSunSystem.get() : nullptr;
    std::string text = toUnlockString.GetLocalizedString() + "<br>" + completeString.GetLocalizedString() + " ";
    text += "<color=#" + Hex(style ? style->headerColor : Engine::Color(1, 1, 1, 1)) + ">" +
            (data ? data->displayName : std::string()) + "</color>";
    text += "<br>" + inTheSystemString.GetLocalizedString() + " ";
    text += "<color=#" + Hex(system ? system->defaultSunColor : Engine::Color(1, 1, 1, 1)) + ">" +
            (system ? system->systemName : std::string()) + "</color>";
    if (Engine::Text* body = lockedText.get()) body->SetText(text);
    if (ZephynUIButton* button = okButton.get())
        if (Engine::Text* label = button->gameObject()->GetComponentInChildren<Engine::Text>()) label->SetText(okText.GetLocalizedString());
}

}  // namespace Zephyn::UI
