#pragma once
// One entry of a KeyValuePairContainer as it is written to JSON.
#include <string>

class KeyValuePairData {
public:
    KeyValuePairData() = default;
    KeyValuePairData(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    const std::string& Key() const { return key; }
    const std::string& Value() const { return value; }

    template <class V>
    void Reflect(V& v) {
        v("key", key);
        v("value", value);
    }

private:
    std::string key;
    std::string value;
};
