#pragma once
// Turns controller-button placeholders in texts into inline sprite tags of the text renderer. The
// sprite numbers index the text renderer's button sprite sheet.
#include <string>

namespace Zephyn {

class ButtonIconHandler {
public:
    enum class ControllerButtons : int {
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        LeftStick = 4,
        RightStick = 5,
        ZL = 6,
        ZR = 7,
        SL = 8,
        SR = 9,
        Settings = 10,
    };

    // Replaces "{leftstick}", "{rightstick}", "{lefttrigger}", "{righttrigger}", "{ZL}", "{ZR}" and
    // "{A}", in that order.
    static std::string HandleText(const std::string& input);
    // The tag for a button; empty for Settings. Throws ArgumentOutOfRangeException("button") for a
    // value outside the enumeration.
    static std::string GetSpriteString(ControllerButtons button);
};

}  // namespace Zephyn
