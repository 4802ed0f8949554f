#pragma once
// A text-to-text map that serialises as a list of entries, in insertion order. Numbers are kept
// as their invariant ("en-US") texts, so a value reads back the same on every locale.
#include <string>
#include <string_view>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/save/KeyValuePairData.h"

class KeyValuePairContainer {
public:
    KeyValuePairContainer() = default;

    bool Set(const std::string& key, int value);
    bool Set(const std::string& key, float value);
    bool Set(const std::string& key, const std::string& value);
    bool Set(const std::string& key, const char* value) { return Set(key, std::string(value ? value : "")); }
    bool Set(const std::string& key, bool value);

    // value = defaultValue, then the stored text read as the kind of T (integer, float, bool, or
    // the text itself for std::string). False when the key is missing or the text does not parse.
    template <class T>
    bool TryGet(const std::string& key, T& value, T defaultValue) const;

    bool ContainsKey(const std::string& key) const { return _index.count(key) != 0; }
    // The stored text, or null.
    const std::string* Find(const std::string& key) const;
    bool Remove(const std::string& key);
    void Clear();
    size_t Count() const { return _items.size(); }
    const std::vector<std::pair<std::string, std::string>>& Items() const { return _items; }

    void OnBeforeSerialize();
    // Throws ArgumentException on a key that appears twice.
    void OnAfterDeserialize();

    template <class V>
    void Reflect(V& v) {
        v("entries", entries);
    }

private:
    enum class Kind { Integer, Float, Bool, Text, Other };
    // Parses into the out parameter of the named kind; the others are ignored.
    static bool Parse(const std::string& text, Kind kind, long long& integer, double& real, bool& boolean);
    void Put(const std::string& key, std::string value);

    std::vector<std::pair<std::string, std::string>> _items;
    std::unordered_map<std::string, size_t> _index;
    std::vector<KeyValuePairData> entries;
};

template <class T>
bool KeyValuePairContainer::TryGet(const std::string& key, T& value, T defaultValue) const {
    value = defaultValue;
    const std::string* text = Find(key);
    if (!text) return false;
    long long integer = 0;
    double real = 0;
    bool boolean = false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!Parse(*text, Kind::Bool, integer, real, boolean)) return false;
        value = boolean;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!Parse(*text, Kind::Integer, integer, real, boolean)) return false;
        if (integer < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (integer > 0 && static_cast<unsigned long long>(integer) > std::numeric_limits<T>::max()))
            return false;
        value = static_cast<T>(integer);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!Parse(*text, Kind::Float, integer, real, boolean)) return false;
        value = static_cast<T>(real);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = *text;
        return true;
    } else {
        return false;
    }
}
