/*
 * Turns localized strings and colours into plain text, giving an empty string when a lookup throws
 * a standard exception.
 */
#include "ui/UIText.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/math/Mathf.h"

namespace Zephyn::UI {

std::string Localized(const Engine::LocalizedString& text, const Engine::Object* context) {
    if (text.IsEmpty()) return {};
    try {
        return text.GetLocalizedString();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error, context);
        return {};
    }
}

std::string HexRGB(const Engine::Color& color) {
    // Clamping keeps each channel within two digits; 0.5 becomes 127.5, rounds to 128 and prints
    // as 80.
    auto byte = [](float channel) { return int(std::lround(Engine::Mathf::Clamp01(channel) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return buffer;
}

}  // namespace Zephyn::UI
