/*
 * Swaps the placeholders in the credits text for localised role names. Localize copies the field's
 * text, replaces role by role and writes the result back once.
 */
#include "ui/UICreditsLocalizeRoles.h"

#include <string>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIText.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UICreditsLocalizeRoles)

namespace {

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains its own
    // placeholder cannot cause an endless loop. A five-letter word put in at 0 moves the next
    // search to 5.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + with.size()))
        text.replace(at, placeholder.size(), with);
}

}  // namespace

void UICreditsLocalizeRoles::Localize() {
    Engine::Text* field = textField.get();
    if (!field) return;
    // Each key must match the credits text character for character, braces and case included; a
    // differing placeholder stays in the text.
    const std::pair<const char*, const Engine::LocalizedString*> roles[] = {
        {"{Game directed by}", &directedBy},
        {"{Sound design}", &soundDesign},
        {"{Music}", &music},
        {"{Art direction}", &artDirection},
        {"{Visual effects}", &visualEffects},
        {"{Programming}", &programming},
        {"{Puzzle design}", &puzzleDesign},
        {"{3d modeling}", &modeling},
        {"{Performance and porting}", &performance},
        {"{Production & planning}", &production},
        {"{QA test}", &qa},
        {"{Social media}", &some},
        {"{DSP programming}", &dsp},
        {"{Localization}", &localization},
        {"{Playtesters}", &playTesters},
        {"{Special thanks to}", &specialThanks},
        {"{Supported by}", &supportedBy},
        {"{Proofreading}", &proofReading},
    };
    std::string text = field->text();
    // A role name is looked up just when its placeholder occurs, so a repeated pass finds nothing
    // to replace.
    for (const auto& [placeholder, role] : roles)
        if (text.find(placeholder) != std::string::npos) ReplaceAll(text, placeholder, Localized(*role, this));
    field->SetText(std::move(text));
}

void UICreditsLocalizeRoles::OnEnable() { Localize(); }

}  // namespace Zephyn::UI
