/*
 * Translates between key codes, binding control names and display names through one table indexed
 * by KeyCode. The table is built on first use and not changed afterwards, so both forward lookups
 * can return references into it. The reverse lookup scans the same table, which keeps the two
 * directions in agreement.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace Engine {
namespace {
struct KeyNames {
    std::string control;
    std::string display;
};

// Slots that are not set keep two empty strings; that is how None gets its empty names.
std::array<KeyNames, static_cast<size_t>(KeyCode::Count)> BuildNames() {
    std::array<KeyNames, static_cast<size_t>(KeyCode::Count)> n{};
    auto set = [&](KeyCode k, const char* control, const char* display) {
        n[static_cast<size_t>(k)] = {control, display};
    };
    // This and the next two loops rely on the enumerators being consecutive: i = 2 gives
    // KeyCode::C with "c" and "C". Inserting a key inside one of these runs would shift the names
    // after it.
    for (int i = 0; i < 26; ++i) {
        // The second element is the terminator, since set takes C strings.
        char lower[2] = {static_cast<char>('a' + i), 0};
        char upper[2] = {static_cast<char>('A' + i), 0};
        set(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), lower, upper);
    }
    for (int i = 0; i < 10; ++i) {
        char digit[2] = {static_cast<char>('0' + i), 0};
        set(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digit, digit);
    }
    for (int i = 0; i < 12; ++i) {
        // Appended, not chained with operator+, which GCC 12 misreads at -O3 (-Wrestrict).
        const std::string number = std::to_string(i + 1);
        // Key numbers start at 1 while i starts at 0, so i = 0 names F1 as "f1" and "F1".
        std::string f(1, 'f'), F(1, 'F');
        f.append(number);
        F.append(number);
        set(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), f.c_str(), F.c_str());
    }
    set(KeyCode::Escape, "escape", "Escape");
    set(KeyCode::Return, "enter", "Enter");
    set(KeyCode::Space, "space", "Space");
    set(KeyCode::Tab, "tab", "Tab");
    set(KeyCode::Backspace, "backspace", "Backspace");
    set(KeyCode::Delete, "delete", "Delete");
    set(KeyCode::Insert, "insert", "Insert");
    set(KeyCode::Home, "home", "Home");
    set(KeyCode::End, "end", "End");
    set(KeyCode::PageUp, "pageUp", "Page Up");
    set(KeyCode::PageDown, "pageDown", "Page Down");
    set(KeyCode::UpArrow, "upArrow", "Up Arrow");
    set(KeyCode::DownArrow, "downArrow", "Down Arrow");
    set(KeyCode::LeftArrow, "leftArrow", "Left Arrow");
    set(KeyCode::RightArrow, "rightArrow", "Right Arrow");
    set(KeyCode::LeftShift, "leftShift", "Left Shift");
    set(KeyCode::RightShift, "rightShift", "Right Shift");
    set(KeyCode::LeftControl, "leftCtrl", "Left Ctrl");
    set(KeyCode::RightControl, "rightCtrl", "Right Ctrl");
    set(KeyCode::LeftAlt, "leftAlt", "Left Alt");
    set(KeyCode::RightAlt, "rightAlt", "Right Alt");
    set(KeyCode::Minus, "minus", "-");
    set(KeyCode::Equals, "equals", "=");
    set(KeyCode::Comma, "comma", ",");
    set(KeyCode::Period, "period", ".");
    set(KeyCode::Slash, "slash", "/");
    set(KeyCode::Backslash, "backslash", "\\");
    set(KeyCode::Semicolon, "semicolon", ";");
    set(KeyCode::Quote, "quote", "'");
    set(KeyCode::LeftBracket, "leftBracket", "[");
    set(KeyCode::RightBracket, "rightBracket", "]");
    set(KeyCode::BackQuote, "backquote", "`");
    return n;
}

// Initialized once, and safely so under concurrent first calls, as the language guarantees for
// local statics.
const std::array<KeyNames, static_cast<size_t>(KeyCode::Count)>& Names() {
    static const auto names = BuildNames();
    return names;
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& KeyDisplayName(KeyCode key) {
    // None passes the bounds check and yields its empty slot; Count and anything beyond it, or
    // negative, falls to Empty().
    auto i = static_cast<size_t>(key);
    return i < Names().size() ? Names()[i].display : Empty();
}

const std::string& KeyControlName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < Names().size() ? Names()[i].control : Empty();
}

KeyCode KeyFromControlName(std::string_view controlName) {
    // An empty name would otherwise be compared against the table; answering None at once keeps it
    // from matching an unnamed slot. The scan then skips index 0 for the same reason.
    if (controlName.empty()) return KeyCode::None;
    const auto& names = Names();
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i].control == controlName) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace Engine
