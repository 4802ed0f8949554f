/*
 * Swaps placeholders such as {A} for sprite tags within a text, and gives the tag for a single
 * button value. The two ways in share no table: each holds its own numbers, so a renumbered sprite
 * sheet has to be followed in both. Neither keeps any state between calls.
 */
#include "foundation/settings/ButtonIconHandler.h"

#include <string_view>

#include "engine/core/Exceptions.h"

namespace Zephyn {

namespace {

// The search resumes behind the inserted text: in "{A}{A}" the first tag fills 11 characters, so
// the next search starts at 11. The text in from must not be empty, since an empty text is found
// at any position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string ButtonIconHandler::HandleText(const std::string& input) {
    std::string text = input;
    ReplaceAll(text, "{leftstick}", "<sprite=48>");
    ReplaceAll(text, "{rightstick}", "<sprite=49>");
    ReplaceAll(text, "{lefttrigger}", "<sprite=16>");
    ReplaceAll(text, "{righttrigger}", "<sprite=17>");
    // The trigger placeholders use the trigger sprites, not the ZL/ZR button sprites.
    ReplaceAll(text, "{ZL}", "<sprite=16>");
    ReplaceAll(text, "{ZR}", "<sprite=17>");
    ReplaceAll(text, "{A}", "<sprite=10>");
    return text;
}

std::string ButtonIconHandler::GetSpriteString(ControllerButtons button) {
    switch (button) {
        case ControllerButtons::A: return "<sprite=10>";
        case ControllerButtons::B: return "<sprite=11>";
        // The sheet has Y before X.
        case ControllerButtons::X: return "<sprite=13>";
        case ControllerButtons::Y: return "<sprite=12>";
        case ControllerButtons::LeftStick: return "<sprite=48>";
        case ControllerButtons::RightStick: return "<sprite=49>";
        case ControllerButtons::ZL:
        case ControllerButtons::SL: return "<sprite=66>";
        case ControllerButtons::ZR:
        case ControllerButtons::SR: return "<sprite=67>";
        case ControllerButtons::Settings: return "";
    }
    throw Engine::ArgumentOutOfRangeException("button");
}

}  // namespace Zephyn
