#pragma once
// Small text helpers the panels share.
#include <string>

#include "engine/core/math/Color.h"
#include "engine/loc/Localization.h"

namespace Engine {
class Object;
}

namespace Zephyn::UI {

// The string's text in the selected locale; empty for an empty reference. A missing table or
// entry is logged (with the context) and gives the empty text, so a panel still opens.
std::string Localized(const Engine::LocalizedString& text, const Engine::Object* context = nullptr);

// The colour as six upper-case hexadecimal digits (red, green, blue), as colour tags take it.
std::string HexRGB(const Engine::Color& color);

}  // namespace Zephyn::UI
