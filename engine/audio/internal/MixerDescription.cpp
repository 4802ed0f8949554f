/*
 * Turns a parsed JSON document into the plain structs of a mixer layout, stopping with a
 * FormatException at the first entry that does not fit. FromJson reads the group tree, then the
 * parameters, then the snapshots; ReadGroup calls itself for nested groups. The path handed down,
 * such as root.children[1].effects[0], serves only the messages. Names that refer to groups or
 * effects are stored as text and not looked up in the tree here.
 */
#include "engine/audio/internal/MixerDescription.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// find also gives end() for a value that is not an object, so an effect, parameter or snapshot
// that is, say, a bare number is reported as missing its name. The returned reference points into
// object, which must outlive it.
const nlohmann::json& Require(const nlohmann::json& object, const char* key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) throw FormatException("Mixer description: missing \"" + std::string(key) + "\" at " + path);
    return *it;
}

std::string RequireString(const nlohmann::json& object, const char* key, const std::string& path) {
    const auto& value = Require(object, key, path);
    if (!value.is_string()) throw FormatException("Mixer description: \"" + std::string(key) + "\" at " + path + " must be a string");
    return value.get<std::string>();
}

// A JSON number as a float; what a float cannot hold (1e39, or a parsed overflow) is refused. what
// names the entry as the message shows it.
float ReadFloat(const nlohmann::json& value, const std::string& what, const std::string& path) {
    std::string message = "Mixer description: ";
    message.append(what).append(" at ").append(path);
    if (!value.is_number()) throw FormatException(message.append(" must be a number"));
    const double d = value.get<double>();
    // The range is tested on the double because converting an out-of-range double to float is
    // undefined. 1e39 exceeds the float maximum of about 3.4e38 and throws, while 0.1 passes and
    // is merely rounded.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw FormatException(message.append(" must be a finite number a float can hold"));
    return float(d);
}

// The fallback covers an absent key only: a null or a string under the key reaches ReadFloat and
// throws.
float OptionalFloat(const nlohmann::json& object, const char* key, float fallback, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    std::string what = "\"";
    what.append(key).append("\"");
    return ReadFloat(*it, what, path);
}

const nlohmann::json& OptionalArray(const nlohmann::json& object, const char* key, const std::string& path) {
    // Being static, the array lets the absent case return a reference that stays valid after the
    // call, and callers simply loop zero times.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) throw FormatException("Mixer description: \"" + std::string(key) + "\" at " + path + " must be an array");
    return *it;
}

MixerGroupDescription ReadGroup(const nlohmann::json& json, const std::string& path) {
    if (!json.is_object()) throw FormatException("Mixer description: group at " + path + " must be an object");
    MixerGroupDescription group;
    group.name = RequireString(json, "name", path);
    group.volumeDb = OptionalFloat(json, "volume", 0.0f, path);
    const auto& effects = OptionalArray(json, "effects", path);
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string effectPath = path + ".effects[" + std::to_string(i) + "]";
        // Built anew for each element, so a key left out takes the struct's default, 22000 for the
        // cutoff, and not the previous effect's value.
        MixerEffectDescription effect;
        effect.name = RequireString(effects[i], "name", effectPath);
        if (effects[i].contains("type")) effect.type = RequireString(effects[i], "type", effectPath);
        // An absent type passes too, since the struct starts as LowPass.
        if (effect.type != "LowPass") throw FormatException("Mixer description: unknown effect type \"" + effect.type + "\" at " + effectPath);
        effect.cutoffHz = OptionalFloat(effects[i], "cutoff", effect.cutoffHz, effectPath);
        effect.resonance = OptionalFloat(effects[i], "resonance", effect.resonance, effectPath);
        group.effects.push_back(std::move(effect));
    }
    const auto& children = OptionalArray(json, "children", path);
    for (size_t i = 0; i < children.size(); ++i)
        group.children.push_back(ReadGroup(children[i], path + ".children[" + std::to_string(i) + "]"));
    return group;
}

}  // namespace

MixerDescription MixerDescription::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw FormatException("Mixer description: the document must be an object");
    MixerDescription description;
    // The const operator[] needs an existing key, so contains comes first. Without a root the
    // default group stays: Master at 0 dB with no effects or children.
    if (json.contains("root")) description.root = ReadGroup(json["root"], "root");
    const auto& parameters = OptionalArray(json, "parameters", "");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string path = "parameters[" + std::to_string(i) + "]";
        MixerParameterDescription parameter;
        parameter.name = RequireString(parameters[i], "name", path);
        parameter.group = RequireString(parameters[i], "group", path);
        if (parameters[i].contains("effect")) parameter.effect = RequireString(parameters[i], "effect", path);
        if (parameters[i].contains("target")) parameter.target = RequireString(parameters[i], "target", path);
        description.parameters.push_back(std::move(parameter));
    }
    const auto& snapshots = OptionalArray(json, "snapshots", "");
    for (size_t i = 0; i < snapshots.size(); ++i) {
        const std::string path = "snapshots[" + std::to_string(i) + "]";
        MixerSnapshotDescription snapshot;
        snapshot.name = RequireString(snapshots[i], "name", path);
        if (snapshots[i].contains("values")) {
            const auto& values = snapshots[i]["values"];
            // Checked before the loop because key() works on object iterators only.
            if (!values.is_object()) throw FormatException("Mixer description: \"values\" at " + path + " must be an object");
            for (auto it = values.begin(); it != values.end(); ++it) {
                std::string what = "value \"";
                what.append(it.key()).append("\"");
                snapshot.values[it.key()] = ReadFloat(*it, what, path);
            }
        }
        description.snapshots.push_back(std::move(snapshot));
    }
    return description;
}

}  // namespace Engine
