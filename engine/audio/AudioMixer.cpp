/*
 * Turns a mixer layout into group and snapshot objects, and passes game code's parameter and
 * snapshot calls on to the mixing core. A layout comes ready parsed from code or a mixer file, or
 * as raw JSON fields that Built parses on first access. Groups and snapshots carry an index that
 * stands for the same entry in the core. The core serves one mixer at a time, so each call that
 * reaches it first activates its own mixer and gives up when that fails.
 */
#include "engine/audio/AudioMixer.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/audio/internal/MixerDescription.h"
#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine {

ZE_REGISTER(Engine::AudioMixer)

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string path, int index)
    : _mixer(mixer), _path(std::move(path)), _index(index) {
    // "Master/Music/Drums" is named "Drums"; a root path has no slash and is used whole.
    const auto slash = _path.rfind('/');
    SetName(slash == std::string::npos ? _path : _path.substr(slash + 1));
}

AudioMixer* AudioMixerGroup::audioMixer() const { return _mixer.get(); }

AudioMixerSnapshot::AudioMixerSnapshot(AudioMixer* mixer, int index) : _mixer(mixer), _index(index) {}

AudioMixer* AudioMixerSnapshot::audioMixer() const { return _mixer.get(); }

void AudioMixerSnapshot::TransitionTo(float timeToReach) {
    AudioMixer* mixer = _mixer.get();
    // Activation comes before Core() because it may replace the core, and _index only has meaning
    // in a core built from this mixer.
    if (!mixer || !AudioRuntime::Activate(mixer)) return;
    AudioInternal::Core().TransitionTo(_index, double(timeToReach));
}

AudioMixer::AudioMixer() : _description(std::make_unique<MixerDescription>()) {}

AudioMixer::AudioMixer(MixerDescription description)
    : _hasLayout(true), _description(std::make_unique<MixerDescription>(std::move(description))) {}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& layout) {
    return std::make_unique<AudioMixer>(MixerDescription::FromJson(layout));
}

const MixerDescription& AudioMixer::description() const { return *Built()._description; }

const AudioMixer& AudioMixer::Built() const {
    // Built once: JSON fields changed after this no longer affect the layout, and the group and
    // snapshot objects keep their addresses.
    if (_built) return *this;
    _built = true;
    if (!_hasLayout) {
        nlohmann::json layout = nlohmann::json::object();
        // A key the asset did not give is left out rather than passed as null, so FromJson sees it
        // as absent.
        if (!_rootJson.value.is_null()) layout["root"] = _rootJson.value;
        if (!_parametersJson.value.is_null()) layout["parameters"] = _parametersJson.value;
        if (!_snapshotsJson.value.is_null()) layout["snapshots"] = _snapshotsJson.value;
        try {
            *_description = MixerDescription::FromJson(layout);
        } catch (const std::exception& e) {
            Debug::LogError("AudioMixer \"" + name() + "\": " + e.what() + "; mixing through a bare master group");
            *_description = MixerDescription{};
        }
    }
    _groups.clear();
    _snapshots.clear();
    AddGroups(_description->root, "");
    for (size_t i = 0; i < _description->snapshots.size(); ++i) {
        // Building is set off by const accessors, while the snapshot needs a mixer it can
        // activate, hence the const_cast. The position in the description becomes the index that
        // transitions hand to the core.
        auto snapshot = std::make_unique<AudioMixerSnapshot>(const_cast<AudioMixer*>(this), int(i));
        snapshot->SetName(_description->snapshots[i].name);
        _snapshots.push_back(std::move(snapshot));
    }
    return *this;
}

// The same order as the mix builds its groups, so a group's index is its index in the core.
void AudioMixer::AddGroups(const MixerGroupDescription& group, const std::string& parentPath) const {
    const std::string path = parentPath.empty() ? group.name : parentPath + "/" + group.name;
    // The size before the push is the new group's index, and a parent goes in before its children.
    // Master with Music (holding Drums) and then Sfx gives Master 0, Music 1, Drums 2, Sfx 3.
    _groups.push_back(std::make_unique<AudioMixerGroup>(const_cast<AudioMixer*>(this), path, int(_groups.size())));
    for (const auto& child : group.children) AddGroups(child, path);
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    if (!AudioRuntime::Activate(this)) return false;
    return AudioInternal::Core().SetFloat(name, value);
}

bool AudioMixer::GetFloat(const std::string& name, float& value) {
    // Even a read makes this mixer the active one, which cuts what is sounding if another was
    // active.
    if (!AudioRuntime::Activate(this)) return false;
    return AudioInternal::Core().GetFloat(name, value);
}

bool AudioMixer::ClearFloat(const std::string& name) {
    if (!AudioRuntime::Activate(this)) return false;
    return AudioInternal::Core().ClearFloat(name);
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
    for (auto& s : snapshots())
        if (s->name() == name) return s.get();
    return nullptr;
}

Object* AudioMixer::FindSubAsset(const std::string& name) const {
    const std::string snapshotPrefix = "snapshot:";
    // "snapshot:Calm" looks up the snapshot "Calm". Any other name is a group path, and the first
    // match in tree order wins, so an empty name gives the root group.
    if (name.compare(0, snapshotPrefix.size(), snapshotPrefix) == 0) return FindSnapshot(name.substr(snapshotPrefix.size()));
    auto groups = FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (auto& g : groups()) {
        const std::string& path = g->path();
        bool match = subPath.empty();
        // subPath may start at any group of the path and must end on a name boundary.
        for (size_t start = 0; !match && start <= path.size();) {
            // "Music" against "Master/Music/Drums" fails at 0, then matches at 7 and ends at 12 on
            // a slash. "Mus" ends at 10, inside a name, and is refused.
            if (path.compare(start, subPath.size(), subPath) == 0) {
                const size_t end = start + subPath.size();
                match = end == path.size() || path[end] == '/';
            }
            const size_t slash = path.find('/', start);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (match) found.push_back(g.get());
    }
    return found;
}

void AudioMixer::TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snapshots,
                                       const std::vector<float>& weights, float timeToReach) {
    if (snapshots.size() != weights.size()) {
        Debug::LogError("AudioMixer.TransitionToSnapshots: give one weight per snapshot");
        return;
    }
    std::vector<int> indices;
    std::vector<float> kept;
    for (size_t i = 0; i < snapshots.size(); ++i) {
        // The whole list is checked before activation, so one bad entry leaves the current mix
        // untouched.
        if (!snapshots[i] || !snapshots[i]->IsAlive() || snapshots[i]->audioMixer() != this) {
            Debug::LogError("AudioMixer.TransitionToSnapshots: a snapshot is missing or belongs to another mixer");
            return;
        }
        indices.push_back(snapshots[i]->index());
        kept.push_back(weights[i]);
    }
    if (!AudioRuntime::Activate(this)) return;
    AudioInternal::Core().TransitionToSnapshots(indices, kept, double(timeToReach));
}

namespace {
// "*.mixer.json": the whole file is the layout. Other plain ".json" files are not assets.
std::unique_ptr<Object> LoadMixerFile(const std::string& fullPath, std::string& error) {
    const std::string suffix = ".mixer.json";
    // The size is tested first because the subtraction is unsigned and would wrap for a path
    // shorter than the suffix.
    if (fullPath.size() < suffix.size() || fullPath.compare(fullPath.size() - suffix.size(), suffix.size(), suffix) != 0) {
        error = "no loader for files of this kind";
        return nullptr;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    try {
        // A layout that FromJson rejects fails the load with its message; unlike in Built, no bare
        // master group takes its place.
        auto mixer = std::make_unique<AudioMixer>(MixerDescription::FromJson(doc));
        // "audio/Main.mixer.json" gives "Main". Without a slash, npos + 1 wraps to 0 and the whole
        // path is taken.
        std::string name = fullPath.substr(fullPath.find_last_of('/') + 1);
        name = name.substr(0, name.size() - suffix.size());
        mixer->SetName(name);
        return mixer;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// The comma expression registers the loader while the constant is initialised, so no start-up code
// has to call it.
const bool kMixerLoaderRegistered = (Assets::RegisterLoader(".json", LoadMixerFile), true);
}  // namespace

}  // namespace Engine
