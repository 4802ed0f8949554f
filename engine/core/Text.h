#pragma once
// Text forms of values as the game's logs print them: floats in shortest round-trip form,
// bools as "True"/"False", and a C#-style composite format ("{0} ON {1}", "{0:F2}").
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

std::string ToString(float value);
std::string ToString(double value);
// Fixed-point with the given number of decimals, rounding half away from zero like C#'s "F" format.
std::string ToStringFixed(double value, int decimals);
inline std::string ToString(bool value) { return value ? "True" : "False"; }
inline std::string ToString(const std::string& value) { return value; }
inline std::string ToString(std::string_view value) { return std::string(value); }
inline std::string ToString(const char* value) { return value ? value : ""; }
inline std::string ToString(char value) { return std::string(1, value); }
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
std::string ToString(T value) {
    return std::to_string(value);
}
template <class T>
    requires std::is_enum_v<T>
std::string ToString(T value) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}
// Any type with a ToString() member (vectors, colours, objects).
template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
std::string ToString(const T& value) {
    return value.ToString();
}

namespace detail {
struct FormatArg {
    std::string text;
    bool numeric = false;
    double number = 0.0;
};
template <class T>
FormatArg MakeFormatArg(const T& value) {
    FormatArg arg;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        arg.numeric = true;
        arg.number = static_cast<double>(value);
    }
    arg.text = ToString(value);
    return arg;
}
std::string FormatImpl(std::string_view format, const std::vector<FormatArg>& args);
}  // namespace detail

// C#-style composite formatting: "{0}", "{1:F2}", "{0:0.00}" (F and 0.00 forms only), "{{" and "}}".
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::vector<detail::FormatArg> list{detail::MakeFormatArg(args)...};
    return detail::FormatImpl(format, list);
}

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string Replace(std::string text, std::string_view from, std::string_view to);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace Engine
