#pragma once
// A thin reader and writer of loosely typed JSON objects (service answers, native messages), over
// nlohmann::json. Lookups never throw: a missing key or a value of another kind gives the default.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class DynamicJson {
public:
    // Keys keep their insertion order, so written objects read as they were built.
    using Json = nlohmann::ordered_json;

    // An empty object.
    DynamicJson() : _value(Json::object()) {}
    explicit DynamicJson(Json value) : _value(std::move(value)) {}

    // Null when the text is not JSON.
    static std::optional<DynamicJson> Parse(const std::string& text);

    bool isObject() const { return _value.is_object(); }
    bool isNull() const { return _value.is_null(); }
    bool Has(const std::string& key) const;

    // A string value as is; a number, bool, object or array as its compact JSON; def when missing or null.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // A whole number, or a string holding a decimal integer; def otherwise (also out of range).
    int GetInt(const std::string& key, int def = 0) const;
    int64_t GetLong(const std::string& key, int64_t def = 0) const;
    // A JSON bool, or the strings "true"/"false" in any case; def otherwise.
    bool GetBool(const std::string& key, bool def = false) const;
    double GetDouble(const std::string& key, double def = 0.0) const;
    // The value under key as an object of its own; an empty object when missing.
    DynamicJson Get(const std::string& key) const;
    // Strict forms: null when missing or not of that kind.
    std::optional<int64_t> TryGetLong(const std::string& key) const;
    std::optional<bool> TryGetBool(const std::string& key) const;

    DynamicJson& Set(const std::string& key, const std::string& value);
    DynamicJson& Set(const std::string& key, const char* value) { return Set(key, std::string(value ? value : "")); }
    DynamicJson& Set(const std::string& key, int value);
    DynamicJson& Set(const std::string& key, int64_t value);
    DynamicJson& Set(const std::string& key, bool value);
    DynamicJson& Set(const std::string& key, double value);
    DynamicJson& Set(const std::string& key, const DynamicJson& value);
    void Remove(const std::string& key);

    // Compact JSON, keys in insertion order.
    std::string ToString() const { return _value.dump(); }
    const Json& value() const { return _value; }
    Json& value() { return _value; }

    // Reads a decimal integer that fills the whole text (sign allowed); null otherwise.
    static std::optional<int64_t> ParseInteger(const std::string& text);

private:
    const Json* Find(const std::string& key) const;
    Json _value;
};

}  // namespace Engine
