/*
 * Stores values as texts in an ordered vector, with a hash map from each key to its position
 * there. The Set overloads turn a value into text and pass it to Put; TryGet finds the text and
 * has Parse turn it back. The map and the vector must change together, since a wrong position
 * would return another key's value. Saving copies the pairs to the entries list, and loading
 * rebuilds both from it.
 */
#include "foundation/save/KeyValuePairContainer.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

namespace {
std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

bool KeyValuePairContainer::Set(const std::string& key, int value) {
    Put(key, std::to_string(value));
    return true;
}

bool KeyValuePairContainer::Set(const std::string& key, float value) {
    Put(key, Engine::ToString(value));
    return true;
}

bool KeyValuePairContainer::Set(const std::string& key, const std::string& value) {
    Put(key, value);
    return true;
}

bool KeyValuePairContainer::Set(const std::string& key, bool value) {
    Put(key, value ? "True" : "False");
    return true;
}

// Overwriting keeps the key's place, so an update does not change the saved order. For a new key
// the position is taken before the append: with three items stored it gets 3, the slot that
// emplace_back then fills.
void KeyValuePairContainer::Put(const std::string& key, std::string value) {
    auto it = _index.find(key);
    if (it != _index.end()) {
        _items[it->second].second = std::move(value);
        return;
    }
    _index.emplace(key, _items.size());
    _items.emplace_back(key, std::move(value));
}

// The pointer leads into the vector, so use it before the next Set, Remove or Clear.
const std::string* KeyValuePairContainer::Find(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_items[it->second].second;
}

bool KeyValuePairContainer::Remove(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    size_t at = it->second;
    _index.erase(it);
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(at));
    // Closes the gap in the positions: with a, b and c at 0, 1 and 2, removing b moves c from 2 to
    // 1. This visits the whole index, so a removal takes time in proportion to the item count.
    for (auto& [k, i] : _index)
        if (i > at) --i;
    return true;
}

void KeyValuePairContainer::Clear() {
    _items.clear();
    _index.clear();
}

bool KeyValuePairContainer::Parse(const std::string& source, Kind kind, long long& integer, double& real,
                                  bool& boolean) {
    try {
        std::string_view text = TrimBlanks(source);
        switch (kind) {
            case Kind::Integer: {
                // from_chars accepts a leading minus but no plus, so one plus is removed first:
                // "+5" reads as 5.
                if (!text.empty() && text.front() == '+') text.remove_prefix(1);
                if (text.empty() || text.front() == '+') return false;
                auto result = std::from_chars(text.data(), text.data() + text.size(), integer);
                // The whole text has to be used up: "12a" stops at the a and fails, as does a
                // number beyond long long.
                return result.ec == std::errc() && result.ptr == text.data() + text.size();
            }
            case Kind::Float: {
                std::string lower = Engine::ToLower(text);
                if (lower == "nan" || lower == "-nan" || lower == "+nan") {
                    real = std::nan("");
                    return true;
                }
                if (lower == "infinity" || lower == "+infinity" || lower == "-infinity") {
                    real = lower[0] == '-' ? -INFINITY : INFINITY;
                    return true;
                }
                bool negative = false;
                if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
                    negative = text.front() == '-';
                    text.remove_prefix(1);
                }
                // Only digits, one point and an exponent: from_chars would also take "inf" and "nan".
                if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
                    return false;
                // Parsing as float, not double, makes a text such as "1e39" fail as out of range.
                float value = 0;
                auto result = std::from_chars(text.data(), text.data() + text.size(), value);
                if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
                real = negative ? -value : value;
                return true;
            }
            case Kind::Bool: {
                std::string lower = Engine::ToLower(text);
                if (lower == "true") boolean = true;
                else if (lower == "false") boolean = false;
                else return false;
                return true;
            }
            default: return false;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("KeyValuePairContainer: ") + e.what());
        return false;
    }
}

void KeyValuePairContainer::OnBeforeSerialize() {
    entries.clear();
    entries.reserve(_items.size());
    for (const auto& [key, value] : _items) entries.emplace_back(key, value);
}

void KeyValuePairContainer::OnAfterDeserialize() {
    Clear();
    for (const KeyValuePairData& entry : entries) {
        // Put would overwrite silently, so a duplicate has to be caught before it.
        if (_index.count(entry.Key()))
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " + entry.Key());
        Put(entry.Key(), entry.Value());
    }
}
