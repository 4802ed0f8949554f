#pragma once
// Keyboard keys: the codes the back ends report, the control names that action-map bindings use
// ("<Keyboard>/leftCtrl") and the names shown to the player.
#include <string>
#include <string_view>

namespace Engine {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
    Count
};

// The name shown to the player ("Escape", "Left Ctrl", "A"); empty for None and out-of-range codes.
const std::string& KeyDisplayName(KeyCode key);
// The binding control name ("escape", "leftCtrl", "a"); empty for None.
const std::string& KeyControlName(KeyCode key);
// The key of a binding control name; None when unknown. Case-sensitive, as binding paths are.
KeyCode KeyFromControlName(std::string_view controlName);

}  // namespace Engine
