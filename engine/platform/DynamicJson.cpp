/*
 * Wraps one JSON value and reads it as a loosely typed object. The getters go through Find, which
 * answers null for a non-object, a missing key or a JSON null, so they share one path to the
 * default. The integer getters narrow in steps: TryGetLong decides whether a value is whole, and
 * GetLong and GetInt put their default on top. The setters go through Slot, which first makes sure
 * there is an object to write to.
 */
#include "engine/platform/DynamicJson.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace Engine {

using Json = DynamicJson::Json;

std::optional<DynamicJson> DynamicJson::Parse(const std::string& text) {
    // With exceptions switched off, nlohmann reports a syntax error as a discarded value. Any
    // well-formed JSON passes, so "[1]" gives a wrapper whose lookups all miss.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return DynamicJson(std::move(value));
}

// The pointer leads into _value, so it must not be kept across a Set or Remove.
const Json* DynamicJson::Find(const std::string& key) const {
    if (!_value.is_object()) return nullptr;
    auto it = _value.find(key);
    if (it == _value.end() || it->is_null()) return nullptr;
    return &*it;
}

// Unlike the getters, this counts a key holding null as present.
bool DynamicJson::Has(const std::string& key) const { return _value.is_object() && _value.contains(key); }

std::string DynamicJson::GetString(const std::string& key, const std::string& def) const {
    const Json* v = Find(key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

std::optional<int64_t> DynamicJson::ParseInteger(const std::string& text) {
    std::string_view s(text);
    // from_chars takes a minus sign but no plus, so the plus is dropped here: "+42" gives 42.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A stop before the end means trailing text, so "12a" is refused rather than read as 12.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

std::optional<int64_t> DynamicJson::TryGetLong(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        // Values from 2^63 up are stored unsigned and would not fit the signed result.
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return v->get<int64_t>();
    }
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (d != static_cast<double>(static_cast<int64_t>(d))) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (v->is_string()) return ParseInteger(v->get<std::string>());
    return std::nullopt;
}

int64_t DynamicJson::GetLong(const std::string& key, int64_t def) const { return TryGetLong(key).value_or(def); }

int DynamicJson::GetInt(const std::string& key, int def) const {
    auto v = TryGetLong(key);
    // The range is checked before narrowing: 3000000000 fits int64_t but gives def here.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(*v);
}

std::optional<bool> DynamicJson::TryGetBool(const std::string& key) const {
    const Json* v = Find(key);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // tolower needs a non-negative argument, hence the step through unsigned char for bytes
        // above 127.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true") return true;
        if (s == "false") return false;
    }
    return std::nullopt;
}

bool DynamicJson::GetBool(const std::string& key, bool def) const { return TryGetBool(key).value_or(def); }

double DynamicJson::GetDouble(const std::string& key, double def) const {
    const Json* v = Find(key);
    if (v && v->is_number()) return v->get<double>();
    return def;
}

// The result is a copy, so a Set on it does not reach this object.
DynamicJson DynamicJson::Get(const std::string& key) const {
    const Json* v = Find(key);
    return v ? DynamicJson(*v) : DynamicJson();
}

namespace {
// Replaces a non-object value with an empty object, losing what it held. An existing key is
// overwritten in place and keeps its position; a new one goes last.
Json& Slot(Json& object, const std::string& key) {
    if (!object.is_object()) object = Json::object();
    return object[key];
}
}  // namespace

DynamicJson& DynamicJson::Set(const std::string& key, const std::string& value) {
    Slot(_value, key) = value;
    return *this;
}
DynamicJson& DynamicJson::Set(const std::string& key, int value) {
    Slot(_value, key) = value;
    return *this;
}
DynamicJson& DynamicJson::Set(const std::string& key, int64_t value) {
    Slot(_value, key) = value;
    return *this;
}
DynamicJson& DynamicJson::Set(const std::string& key, bool value) {
    Slot(_value, key) = value;
    return *this;
}
DynamicJson& DynamicJson::Set(const std::string& key, double value) {
    Slot(_value, key) = value;
    return *this;
}
DynamicJson& DynamicJson::Set(const std::string& key, const DynamicJson& value) {
    Slot(_value, key) = value._value;
    return *this;
}

void DynamicJson::Remove(const std::string& key) {
    if (_value.is_object()) _value.erase(key);
}

}  // namespace Engine
