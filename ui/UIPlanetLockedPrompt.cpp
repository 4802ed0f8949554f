#include "ui/UIPlanetLockedPrompt.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIText.h"
#include "ui/ZephynUIButton.h"
#include "world/SunObject.h"
#include "world/SunSystemDataObject.h"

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

void UIPlanetLockedPrompt::SetLockedText(SunObject* sun) {
    const SunObject::RequiredSunData* required = sun ? sun->GetRequiredSystemsToUnlock() : nullptr;
    const SunSystemDataObject* system = required ? required->sunDataObject.get() : nullptr;
    if (!system) return;
    if (Engine::Text* header = headerText.get()) header->SetText(Localized(lockedHeaderStringSun, this));
    if (Engine::Text* text = lockedText.get())
        text->SetText(Localized(toUnlockString, this) + "<br>" + Localized(completeString, this) + " <color=#" +
                      HexRGB(system->defaultSunColor) + ">" + system->systemName + "</color>");
    if (ZephynUIButton* button = okButton.get()) button->SetButtonText(Localized(okText, this));
}

void UIPlanetLockedPrompt::Hide() { gameObject()->SetActive(false); }

}  // namespace Zephyn::UI
