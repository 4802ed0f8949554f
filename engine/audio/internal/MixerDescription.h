#pragma once
// The layout of a mixer as data: its group tree, the effects on each group, the parameters exposed to
// game code by name, and the snapshots. Content fills it from JSON; code can also build it directly.
//
// JSON schema (every key optional unless marked):
// {
//   "root": {                                   the master group (default: a group named "Master")
//     "name": "Master",                         required, unique across the tree
//     "volume": 0,                              dB
//     "effects": [ { "name": "LPF",             required, unique within the group
//                    "type": "LowPass",         the only kind so far
//                    "cutoff": 22000,           Hz
//                    "resonance": 1 } ],        the filter's Q
//     "children": [ { ...a group... } ]
//   },
//   "parameters": [ { "name": "MasterVolume",   required: the name game code uses
//                     "group": "Master",        required
//                     "effect": "LPF",          absent: the group itself
//                     "target": "volume" } ],   "volume" for a group; "cutoff" or "resonance" for a LowPass
//   "snapshots": [ { "name": "Default",         required; the first snapshot is the start-up state
//                    "values": { "Master/volume": 0, "Music/LPF/cutoff": 800 } } ]
// }
// A snapshot value is keyed by control path: "Group/volume" or "Group/Effect/param". Controls a
// snapshot leaves out keep the value the group tree gives them.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct MixerEffectDescription {
    std::string name;
    std::string type = "LowPass";
    float cutoffHz = 22000.0f;
    float resonance = 1.0f;
};

struct MixerGroupDescription {
    std::string name;
    float volumeDb = 0.0f;
    std::vector<MixerEffectDescription> effects;
    std::vector<MixerGroupDescription> children;
};

struct MixerParameterDescription {
    std::string name;
    std::string group;
    std::string effect;  // empty: the group's own volume
    std::string target = "volume";
};

struct MixerSnapshotDescription {
    std::string name;
    std::map<std::string, float> values;  // control path -> value
};

struct MixerDescription {
    MixerGroupDescription root{"Master", 0.0f, {}, {}};
    std::vector<MixerParameterDescription> parameters;
    std::vector<MixerSnapshotDescription> snapshots;

    // Throws FormatException naming the JSON path of a missing or malformed entry.
    static MixerDescription FromJson(const nlohmann::json& json);
};

}  // namespace Engine
