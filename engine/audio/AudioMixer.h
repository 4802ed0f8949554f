#pragma once
// AudioMixer: a mixer layout as an asset (its group tree, exposed parameters and snapshots), with
// the groups and snapshots as objects that sources and game code hold references to.
//
// Content writes a mixer either as "*.mixer.json" (the layout schema, in
// engine/audio/internal/MixerDescription.h, as the whole file) or as "*.asset.json" with
// "type": "Engine.AudioMixer" and the schema's keys beside it.
//
// The audio runtime mixes through one mixer at a time: the mixer game code touches (a parameter,
// a snapshot, a source routed to one of its groups) becomes the active one. Switching to another
// mixer rebuilds the mix and cuts what is sounding, so a game keeps to one mixer.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Object.h"

namespace Engine {

class AudioMixer;
struct MixerDescription;
struct MixerGroupDescription;

class AudioMixerGroup : public Object {
    ZE_OBJECT(AudioMixerGroup, "Engine.AudioMixerGroup", Object)

public:
    AudioMixerGroup() = default;
    AudioMixerGroup(AudioMixer* mixer, std::string path, int index);

    // The mixer this group belongs to; null once that mixer is gone.
    AudioMixer* audioMixer() const;
    // "Master/Music/Drums": the names from the root down.
    const std::string& path() const { return _path; }
    // Index of the group in the mixer's tree, in the order the mix builds it (root first, depth first).
    int index() const { return _index; }

private:
    Ref<AudioMixer> _mixer;
    std::string _path;
    int _index = -1;
};

class AudioMixerSnapshot : public Object {
    ZE_OBJECT(AudioMixerSnapshot, "Engine.AudioMixerSnapshot", Object)

public:
    AudioMixerSnapshot() = default;
    AudioMixerSnapshot(AudioMixer* mixer, int index);

    AudioMixer* audioMixer() const;
    int index() const { return _index; }
    // Moves the mixer's controls to this snapshot over seconds of audio time.
    void TransitionTo(float timeToReach);

private:
    Ref<AudioMixer> _mixer;
    int _index = -1;
};

// The untouched JSON of one top-level key, turned into a description once the mixer is built.
struct RawMixerJson {
    nlohmann::json value;
    bool operator==(const RawMixerJson&) const = default;
};
template <>
struct JsonCodec<RawMixerJson> {
    static bool Read(const nlohmann::json& j, RawMixerJson& v) {
        v.value = j;
        return true;
    }
};

class AudioMixer : public Object {
    ZE_OBJECT(AudioMixer, "Engine.AudioMixer", Object)

public:
    AudioMixer();
    explicit AudioMixer(MixerDescription description);
    ~AudioMixer() override;

    // A mixer made in code from a layout in the "*.mixer.json" schema. Throws FormatException
    // naming the JSON path of a missing or malformed entry.
    static std::unique_ptr<AudioMixer> FromJson(const nlohmann::json& layout);

    template <class V>
    void Reflect(V& v) {
        v("root", _rootJson);
        v("parameters", _parametersJson);
        v("snapshots", _snapshotsJson);
    }

    // The layout; for a mixer read from an asset file, built on first use (an unreadable layout is
    // logged once and replaced by a bare master group).
    const MixerDescription& description() const;

    // Sets an exposed parameter by name (dB for a volume); false when no parameter has that name.
    // The parameter stays where it is set, whatever the snapshots do, until ClearFloat.
    bool SetFloat(const std::string& name, float value);
    // Whether the parameter exists; when it does, value is its current value.
    bool GetFloat(const std::string& name, float& value);
    // Hands the parameter back to the snapshots; false when no parameter has that name.
    bool ClearFloat(const std::string& name);
    // The snapshot of that name, or null.
    AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
    // Content names a group as "mixer path#Group/Path" (the group's path, as FindMatchingGroups
    // takes it) and a snapshot as "mixer path#snapshot:Name".
    Object* FindSubAsset(const std::string& name) const override;
    // Groups whose path matches subPath: "Music" matches "Master/Music" and the groups below it;
    // "Master/Music" likewise; an empty path matches every group. In tree order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
    // Blends the snapshots by weight over timeToReach seconds of audio time.
    void TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snapshots, const std::vector<float>& weights,
                               float timeToReach);

    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return Built()._groups; }
    const std::vector<std::unique_ptr<AudioMixerSnapshot>>& snapshots() const { return Built()._snapshots; }

private:
    const AudioMixer& Built() const;
    void AddGroups(const MixerGroupDescription& group, const std::string& parentPath) const;

    RawMixerJson _rootJson, _parametersJson, _snapshotsJson;
    // Made from a description (code, "*.mixer.json") rather than from asset fields.
    bool _hasLayout = false;
    mutable bool _built = false;
    mutable std::unique_ptr<MixerDescription> _description;
    mutable std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    mutable std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
};

}  // namespace Engine
