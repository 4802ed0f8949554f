// Game-thread half of the mixer: voice bookkeeping, command staging, parameters and snapshots.
#include "engine/audio/internal/MixerCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {
constexpr LogTag kAudio{"Audio"};
}  // namespace


// What the renderer shares with the game must never fall back to a hidden lock.
static_assert(std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free &&
              std::atomic<int64_t>::is_always_lock_free && std::atomic<uint64_t>::is_always_lock_free &&
              std::atomic<uint32_t>::is_always_lock_free && std::atomic<size_t>::is_always_lock_free);

namespace {

// Counts the controls AddGroup will create: one volume per group plus a cut-off and a resonance
// per effect, through all children. A group with two effects and one plain child gives 5 + 1 = 6.
// It has to stay in step with the AddControl calls there, or the queue could be too small for a
// coalesced batch.
size_t CountControls(const MixerGroupDescription& group) {
    size_t count = 1 + 2 * group.effects.size();
    for (const auto& child : group.children) count += CountControls(child);
    return count;
}

// After coalescing a batch holds at most eight commands per voice (see Coalesce), two per control
// and the listener, plus its mark.
size_t CommandCapacity(const MixerDescription& description, const MixerCoreSettings& settings) {
    // This runs in the initialiser list, before the constructor body refuses a bad maxVoices, so a
    // negative count is taken as 0 rather than wrapping to a huge size_t. With 32 voices and 6
    // controls the least capacity is 256 + 12 + 2 = 270; a larger commandCapacity wins.
    const size_t coalesced = 8 * size_t(std::max(0, settings.maxVoices)) + 2 * CountControls(description.root) + 2;
    return std::max(settings.commandCapacity, coalesced);
}

// Walks the whole tree before any group is built and throws on the first NaN or infinity. Such a
// default would otherwise reach the gains, the filters and each snapshot that leaves the control
// out.
void RequireFinite(const MixerGroupDescription& group) {
    if (!std::isfinite(group.volumeDb)) throw ArgumentException("Mixer group \"" + group.name + "\" has a volume that is not a finite number");
    for (const auto& effect : group.effects)
        if (!std::isfinite(effect.cutoffHz) || !std::isfinite(effect.resonance))
            throw ArgumentException("Mixer effect \"" + group.name + "/" + effect.name + "\" has a setting that is not a finite number");
    for (const auto& child : group.children) RequireFinite(child);
}

}  // namespace

// Builds in an order the later steps rely on: the groups create the controls, parameters and
// snapshots look those up by path, and the start values come out of the snapshots. Arrays with one
// entry per control can only be sized after AddGroup has walked the tree.
MixerCore::MixerCore(const MixerDescription& description, const MixerCoreSettings& settings)
    : _sampleRate(settings.sampleRate),
      _declickFrames(std::max(1, int(std::lround(settings.declickSeconds * settings.sampleRate)))),
      _commands(CommandCapacity(description, settings)),
      _feedback(1024) {
    if (settings.sampleRate <= 0) throw ArgumentOutOfRangeException("sampleRate");
    if (settings.maxVoices <= 0) throw ArgumentOutOfRangeException("maxVoices");
    RequireFinite(description.root);
    AddGroup(description.root, -1);

    for (const auto& parameter : description.parameters) {
        auto group = _groupByName.find(parameter.group);
        if (group == _groupByName.end())
            throw ArgumentException("Mixer parameter \"" + parameter.name + "\" names the unknown group \"" + parameter.group + "\"");
        // Has to be spelt as AddGroup spells it: group Music with target volume gives
        // Music/volume, and with effect Low and target cutoff it gives Music/Low/cutoff.
        std::string path = parameter.group + "/" + (parameter.effect.empty() ? "" : parameter.effect + "/") + parameter.target;
        auto control = std::find_if(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; });
        if (control == _controls.end())
            throw ArgumentException("Mixer parameter \"" + parameter.name + "\" drives \"" + path + "\", which the groups do not have");
        // Parameters resolve to a control's index once, here; two names may drive the same
        // control, and a repeated name takes the later entry.
        _parameterControl[parameter.name] = int(control - _controls.begin());
    }

    for (const auto& snapshot : description.snapshots) {
        std::vector<float> values;
        // A snapshot starts as a full row of defaults, so a control it does not list goes to its
        // described value, and a row can be indexed by control without a check.
        for (const auto& control : _controls) values.push_back(control.defaultValue);
        for (const auto& entry : snapshot.values) {
            const std::string& path = entry.first;
            auto control = std::find_if(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; });
            if (control == _controls.end()) {
                Debug::LogWarning("Mixer snapshot \"" + snapshot.name + "\" sets the unknown control \"" + path + "\"; ignored");
                continue;
            }
            if (!std::isfinite(entry.second))
                throw ArgumentException("Mixer snapshot \"" + snapshot.name + "\" sets \"" + path + "\" to a value that is not a finite number");
            values[size_t(control - _controls.begin())] = entry.second;
        }
        _snapshotNames.push_back(snapshot.name);
        _snapshotValues.push_back(std::move(values));
    }

    // The mixer wakes up in its first snapshot, when it has one.
    _renderControls.resize(_controls.size());
    _controlValues = std::make_unique<std::atomic<float>[]>(_controls.size());
    for (size_t i = 0; i < _controls.size(); ++i) {
        const float value = _snapshotValues.empty() ? _controls[i].defaultValue : _snapshotValues[0][i];
        _renderControls[i].value = value;
        _controlValues[i].store(value);
        // Records where the snapshots want each control, whether or not an override hides it, so
        // that ClearFloat has a value to go back to.
        _snapshotTarget.push_back(value);
    }
    _overridden.assign(_controls.size(), false);
    _overrideValue.assign(_controls.size(), 0.0f);
    _controlRefused.assign(_controls.size(), false);
    // Gains and filters take the start values directly, so the first block does not glide in from
    // other settings.
    for (auto& group : _groups) {
        group.gain = DbToLinear(_renderControls[size_t(group.volumeControl)].value);
        for (auto& effect : group.effects)
            effect.filter.Configure(float(_sampleRate), _renderControls[size_t(effect.cutoffControl)].value,
                                    _renderControls[size_t(effect.resonanceControl)].value);
    }

    const size_t voices = size_t(settings.maxVoices);
    _gameVoices.resize(voices);
    _renderVoices.resize(voices);
    _shared = std::make_unique<SharedVoice[]>(voices);
    _groupBuffers.assign((_groups.size() + 1) * kMaxBlockFrames * 2, 0.0f);
    _pending.reserve(256);
    _backlog.reserve(256);
    // -1 means the batch has no such command. These are indexed by voice slot, the two control
    // arrays below by control; Coalesce puts them all back to -1 when it is done.
    for (auto* last : {&_firstReset, &_lastReset, &_lastParams, &_lastEndTime, &_lastPosition, &_lastPause})
        last->assign(voices, -1);
    _seenBeforeReset.assign(voices, 0);
    _lastControl.assign(_controls.size(), -1);
    _lastControlSet.assign(_controls.size(), -1);
}

MixerCore::~MixerCore() = default;

// Adds a group, its controls and then its children, depth first, so a parent's index is lower than
// its children's. Names must be unique over the whole tree because lookups and control paths use
// the bare name, without the parents. Throws on an empty or repeated name.
void MixerCore::AddGroup(const MixerGroupDescription& description, int parent) {
    if (description.name.empty()) throw ArgumentException("A mixer group needs a name");
    if (_groupByName.count(description.name))
        throw ArgumentException("Mixer group name \"" + description.name + "\" is used twice");
    const int index = int(_groups.size());
    _groupByName[description.name] = index;
    // The group is reached by index from here on, not through a reference: adding children grows
    // _groups and may move its elements.
    _groups.emplace_back();
    _groups[size_t(index)].name = description.name;
    _groups[size_t(index)].parent = parent;
    _groups[size_t(index)].volumeControl = AddControl(description.name + "/volume", description.volumeDb);
    for (const auto& effectDescription : description.effects) {
        Effect effect;
        const std::string prefix = description.name + "/" + effectDescription.name + "/";
        effect.cutoffControl = AddControl(prefix + "cutoff", effectDescription.cutoffHz);
        effect.resonanceControl = AddControl(prefix + "resonance", effectDescription.resonance);
        _groups[size_t(index)].effects.push_back(effect);
    }
    for (const auto& child : description.children) AddGroup(child, index);
}

// Returns the new control's index, which stays valid because controls are only ever appended here.
// Two effects of one name in the same group would give equal paths, and that throws.
int MixerCore::AddControl(std::string path, float value) {
    if (std::any_of(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; }))
        throw ArgumentException("Mixer control \"" + path + "\" is defined twice");
    _controls.push_back({std::move(path), value});
    return int(_controls.size()) - 1;
}

// Commands gather in _pending until Commit hands them over, so everything staged between two
// commits takes effect together.
void MixerCore::Stage(const Command& command) { _pending.push_back(command); }

// Resolves a handle, or gives null when it is empty, out of range or stale. The serial catches a
// reused slot: if voice 3 was made with serial 7, destroyed and made again with serial 8, the old
// handle no longer matches.
MixerCore::GameVoice* MixerCore::Voice(VoiceId voice) {
    if (!voice || voice.slot >= _gameVoices.size()) return nullptr;
    GameVoice& v = _gameVoices[voice.slot];
    return v.alive && v.serial == voice.serial ? &v : nullptr;
}

const MixerCore::GameVoice* MixerCore::Voice(VoiceId voice) const {
    return const_cast<MixerCore*>(this)->Voice(voice);
}

// Requested (or paused) and not yet seen to end by the renderer.
bool MixerCore::Active(VoiceId voice, const GameVoice& v) const {
    // An end counts only when its generation is the current one, so the end of an earlier play
    // cannot stop a newer one from being active. requested stays true after a natural end; this
    // comparison is what tells the two apart.
    return (v.requested || v.paused) &&
           _shared[voice.slot].endedGeneration.load(std::memory_order_acquire) != v.generation;
}

// Returns whether the value can be used. A refused one is logged only the first time for each
// field of a voice, as the bit in refused stays set until CreateVoice reuses the slot; a game that
// sends NaN each frame would otherwise flood the log.
bool MixerCore::Finite(GameVoice& v, Refused field, const char* what, double value, double kept) {
    if (std::isfinite(value)) return true;
    const uint16_t bit = uint16_t(field);
    if (!(v.refused & bit)) {
        v.refused |= bit;
        Debug::LogWarning(kAudio, "" + v.label + " was given a " + what + " of " + ToString(value) + "; it keeps " + ToString(kept));
    }
    return false;
}

// Keeps a clip alive for the renderer, which was given only a raw pointer to it. The clip is
// tagged with the number of the batch not yet sent; Commit sets the freeing frame, -1 until then,
// once that batch has been applied.
void MixerCore::Retire(AudioClipDataPtr clip) {
    if (clip) _graveyard.push_back({std::move(clip), _nextSequence, -1});
}

// Saturates far beyond any real time rather than overflowing; callers have refused non-finite seconds.
int64_t MixerCore::ToFrame(double seconds) const {
    // The limit of 2^62 is half the int64_t range, which leaves room for PlayDelayed to add the
    // current frame count. Ordinary values just round: 0.5 s at 48000 Hz is frame 24000.
    constexpr double kLimit = double(int64_t(1) << 62);
    return int64_t(std::llround(std::clamp(seconds * _sampleRate, -kLimit, kLimit)));
}

// Gives the clip itself when its rate matches the mixer's, else a copy resampled once and cached
// for further voices. Null passes through.
AudioClipDataPtr MixerCore::MixClipFor(const AudioClipDataPtr& clip) {
    if (!clip || clip->frequency() == _sampleRate) return clip;
    auto it = _resampled.find(clip.get());
    // The key is a bare address, which a new clip may get after the old one is freed. Locking the
    // weak reference shows whether the entry still belongs to this clip; if not, it is replaced
    // below.
    if (it != _resampled.end() && it->second.original.lock() == clip) return it->second.resampled;
    AudioClipDataPtr resampled = clip->ResampledTo(_sampleRate);
    _resampled[clip.get()] = {clip, resampled};
    return resampled;
}

// Takes the first slot that is not alive and resets it, apart from its generation. Returns an
// empty handle when all slots are taken, and the other methods then ignore that handle.
VoiceId MixerCore::CreateVoice(const std::string& label) {
    for (size_t i = 0; i < _gameVoices.size(); ++i) {
        GameVoice& voice = _gameVoices[i];
        if (voice.alive) continue;
        const uint32_t generation = voice.generation;
        voice = GameVoice{};
        voice.alive = true;
        voice.generation = generation;  // generations keep counting so old ends never match new plays
        voice.serial = _nextSerial++;
        // When the counter wraps round, 0 is skipped.
        if (_nextSerial == 0) _nextSerial = 1;
        voice.label = label.empty() ? "voice " + std::to_string(i) : "\"" + label + "\"";
        return {uint32_t(i), voice.serial};
    }
    Debug::LogWarning(kAudio, "every voice is in use; raise MixerCoreSettings::maxVoices");
    return {};
}

void MixerCore::DestroyVoice(VoiceId voice) {
    GameVoice* v = Voice(voice);
    if (!v) return;
    // Stop looks the voice up again, so it has to run while alive is still true. Its command and
    // the retired clip get the same batch number, so the clip outlives the command that ends its
    // use.
    Stop(voice);
    Retire(std::move(v->mixClip));
    v->clip.reset();
    v->alive = false;
}

// Swaps the clip and cuts off what was playing; the new clip waits for a play of its own. Setting
// the same clip again changes nothing and lets the sound go on.
void MixerCore::SetClip(VoiceId voice, AudioClipDataPtr clip) {
    GameVoice* v = Voice(voice);
    if (!v || v->clip == clip) return;
    if (v->requested || v->paused) {
        Command command;
        command.type = CommandType::CutClip;
        command.index = voice.slot;
        Stage(command);
        v->requested = false;
        v->paused = false;
    }
    // The old mix clip goes to the graveyard rather than being released, since the renderer may be
    // reading it now.
    Retire(std::move(v->mixClip));
    v->mixClip = MixClipFor(clip);
    v->clip = std::move(clip);
    // A saved start position was measured in the old clip, so it does not carry over.
    v->startPosition = 0.0;
}

AudioClipDataPtr MixerCore::clip(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    return v ? v->clip : nullptr;
}

const AudioClipData* MixerCore::clipData(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    return v ? v->clip.get() : nullptr;
}

// Drops the clips of voices that are neither playing nor paused. One with a saved start position
// is left alone, since SetClip would reset that position. After a release the voice needs SetClip
// before it can play, as RequestPlay does nothing without a mix clip.
void MixerCore::ReleaseIdleClips() {
    for (size_t i = 0; i < _gameVoices.size(); ++i) {
        GameVoice& v = _gameVoices[i];
        if (!v.alive || !v.clip || v.startPosition != 0.0 || Active({uint32_t(i), v.serial}, v)) continue;
        Retire(std::move(v.mixClip));
        v.mixClip.reset();
        v.clip.reset();
    }
}

// Takes over the finite fields and keeps the old value of each other one, so one bad number does
// not lose the rest of the update. The position is taken or kept as a whole, because a mix of old
// and new coordinates would be a place the voice never was.
void MixerCore::SetParams(VoiceId voice, const VoiceParams& params) {
    GameVoice* v = Voice(voice);
    if (!v || v->params == params) return;
    VoiceParams accepted = params;
    const VoiceParams& old = v->params;
    auto keep = [&](float& field, float kept, Refused which, const char* what) {
        if (!Finite(*v, which, what, field, kept)) field = kept;
    };
    keep(accepted.volume, old.volume, Refused::Volume, "volume");
    keep(accepted.pitch, old.pitch, Refused::Pitch, "pitch");
    keep(accepted.spatialBlend, old.spatialBlend, Refused::SpatialBlend, "spatial blend");
    keep(accepted.minDistance, old.minDistance, Refused::MinDistance, "minimum distance");
    keep(accepted.maxDistance, old.maxDistance, Refused::MaxDistance, "maximum distance");
    const AudioVector3& p = accepted.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        const float bad = !std::isfinite(p.x) ? p.x : !std::isfinite(p.y) ? p.y : p.z;
        Finite(*v, Refused::Position, "position coordinate", bad, 0.0);
        accepted.position = old.position;
    }
    // Compares again, since refusing the bad fields may have left nothing changed; no command is
    // sent then.
    if (v->params == accepted) return;
    v->params = accepted;
    Command command;
    command.type = CommandType::Params;
    command.index = voice.slot;
    command.params = accepted;
    Stage(command);
}

const VoiceParams& MixerCore::params(VoiceId voice) const {
    static const VoiceParams none;
    const GameVoice* v = Voice(voice);
    return v ? v->params : none;
}

// The common end of the three play calls. Restarts a voice that already plays, and does nothing
// without a clip. The command carries the parameters as they are now, which lets Coalesce drop
// parameter commands that come before it.
void MixerCore::RequestPlay(VoiceId voice, int64_t startFrame) {
    GameVoice* v = Voice(voice);
    if (!v || !v->mixClip) return;
    // A new generation makes any end the renderer has reported so far belong to an earlier play,
    // so IsPlaying is true at once.
    ++v->generation;
    v->requested = true;
    v->paused = false;
    // Until the batch with this number is applied, Time answers with requestPosition, because the
    // shared position still describes the previous play.
    v->playSequence = _nextSequence;
    v->requestPosition = v->startPosition;
    Command command;
    command.type = CommandType::Play;
    command.index = voice.slot;
    command.generation = v->generation;
    command.clip = v->mixClip.get();
    command.frame = startFrame;
    command.value = v->startPosition;
    command.params = v->params;
    Stage(command);
    // A start position set by SetTime serves one play; the next begins at 0 unless it is set
    // again.
    v->startPosition = 0.0;
}

void MixerCore::Play(VoiceId voice) { RequestPlay(voice, kStartNow); }

void MixerCore::PlayDelayed(VoiceId voice, double delaySeconds) {
    GameVoice* v = Voice(voice);
    if (!v || !Finite(*v, Refused::Delay, "delay", delaySeconds, 0.0)) return;
    if (delaySeconds <= 0.0) {
        RequestPlay(voice, kStartNow);
        return;
    }
    // The delay counts from the frames mixed so far: 0.25 s at 48000 Hz when 96000 frames are
    // mixed starts at frame 108000.
    RequestPlay(voice, mixedFrames() + ToFrame(delaySeconds));
}

void MixerCore::PlayScheduled(VoiceId voice, double dspTime) {
    GameVoice* v = Voice(voice);
    if (!v || !Finite(*v, Refused::StartTime, "start time", dspTime, 0.0)) return;
    // Here the time is absolute on the mixer's own clock: 2.0 at 48000 Hz is frame 96000, however
    // many are mixed already.
    RequestPlay(voice, ToFrame(dspTime));
}

void MixerCore::SetScheduledEndTime(VoiceId voice, double dspTime) {
    GameVoice* v = Voice(voice);
    // An end time belongs to one play, so it has to be set after the play call; before it there is
    // no request, or the command carries the older generation.
    if (!v || !v->requested || !Finite(*v, Refused::EndTime, "end time", dspTime, 0.0)) return;
    Command command;
    command.type = CommandType::EndTime;
    command.index = voice.slot;
    command.generation = v->generation;
    command.frame = ToFrame(dspTime);
    Stage(command);
}

// Clears a saved start position even on an idle voice, so a play after Stop begins at 0. The
// command goes out only if the voice was requested or paused.
void MixerCore::Stop(VoiceId voice) {
    GameVoice* v = Voice(voice);
    if (!v) return;
    v->startPosition = 0.0;
    if (!v->requested && !v->paused) return;
    v->requested = false;
    v->paused = false;
    Command command;
    command.type = CommandType::Stop;
    command.index = voice.slot;
    Stage(command);
}

// Leaves requested and the generation as they are, so UnPause goes on with the same play and its
// end is still recognised. Pausing twice, or without a play, does nothing.
void MixerCore::Pause(VoiceId voice) {
    GameVoice* v = Voice(voice);
    if (!v || !v->requested || v->paused) return;
    v->paused = true;
    Command command;
    command.type = CommandType::Pause;
    command.index = voice.slot;
    Stage(command);
}

void MixerCore::UnPause(VoiceId voice) {
    GameVoice* v = Voice(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Command command;
    command.type = CommandType::UnPause;
    command.index = voice.slot;
    Stage(command);
}

bool MixerCore::IsPlaying(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    if (!v || !v->requested || v->paused) return false;
    return _shared[voice.slot].endedGeneration.load(std::memory_order_acquire) != v->generation;
}

// A voice whose play had ended by itself before Pause was called is not reported as paused, though
// its flag is set.
bool MixerCore::IsPaused(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    return v && v->paused && _shared[voice.slot].endedGeneration.load(std::memory_order_acquire) != v->generation;
}

// For an active voice this is the renderer's position, or the requested one while a play or seek
// is still on its way. For an idle voice it is the saved start position, so it falls back to 0
// once a play has ended.
double MixerCore::Time(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    if (!v) return 0.0;
    double frames = v->startPosition;
    if (Active(voice, *v)) {
        frames = _appliedSequence.load(std::memory_order_acquire) < v->playSequence
                     ? v->requestPosition
                     : _shared[voice.slot].position.load(std::memory_order_relaxed);
    }
    return frames / _sampleRate;
}

// Seeks at once when the voice is active, otherwise saves the position for the next play. Negative
// times become 0, and times past the end stop at the last frame: 5 s into a clip of 48000 frames
// gives 47999. An empty clip gives 0.
void MixerCore::SetTime(VoiceId voice, double seconds) {
    GameVoice* v = Voice(voice);
    if (!v || !Finite(*v, Refused::PlayPosition, "play position", seconds, Time(voice))) return;
    double frames = std::max(0.0, seconds) * _sampleRate;
    if (v->mixClip) frames = std::min(frames, double(std::max<int64_t>(0, v->mixClip->samples() - 1)));
    if (!Active(voice, *v)) {
        v->startPosition = frames;
        return;
    }
    // Same handover as in RequestPlay: Time returns the new position straight away instead of the
    // old one until the seek is applied.
    v->playSequence = _nextSequence;
    v->requestPosition = frames;
    Command command;
    command.type = CommandType::Position;
    command.index = voice.slot;
    command.generation = v->generation;
    command.value = frames;
    Stage(command);
}

int64_t MixerCore::TimeSamples(VoiceId voice) const {
    const GameVoice* v = Voice(voice);
    if (!v || !v->clip) return 0;
    // Counts in the clip's own rate, not the mixer's. The small addend keeps rounding from losing
    // a sample: 441 set on a 44100 Hz clip may come back as 440.9999999, which floor alone would
    // turn into 440.
    return int64_t(std::floor(Time(voice) * v->clip->frequency() + 1e-6));
}

void MixerCore::SetTimeSamples(VoiceId voice, int64_t samples) {
    const GameVoice* v = Voice(voice);
    if (!v || !v->clip) return;
    SetTime(voice, double(samples) / v->clip->frequency());
}

// One non-finite number refuses the whole update, so position and direction never come from
// different calls. The warning is given once. An unchanged listener sends nothing.
void MixerCore::SetListener(const AudioVector3& position, const AudioVector3& right) {
    for (float value : {position.x, position.y, position.z, right.x, right.y, right.z}) {
        if (std::isfinite(value)) continue;
        if (!_listenerRefused)
            Debug::LogWarning(kAudio, "the listener was given a position or direction of " + ToString(value) +
                              "; it stays where it was");
        _listenerRefused = true;
        return;
    }
    if (position == _listenerPosition && right == _listenerRight) return;
    _listenerPosition = position;
    _listenerRight = right;
    Command command;
    command.type = CommandType::Listener;
    // The position travels in the parameters' position field, the direction in vector.
    command.params.position = position;
    command.vector = right;
    Stage(command);
}

int MixerCore::FindGroup(const std::string& name) const {
    auto it = _groupByName.find(name);
    return it == _groupByName.end() ? -1 : it->second;
}

const std::string& MixerCore::groupName(int group) const {
    static const std::string none;
    return group >= 0 && group < int(_groups.size()) ? _groups[size_t(group)].name : none;
}

// Overrides a control until ClearFloat; snapshot transitions are held back from it meanwhile.
// Returns false only for an unknown name: a refused value still returns true, since the parameter
// exists.
bool MixerCore::SetFloat(const std::string& name, float value) {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const int control = it->second;
    if (!std::isfinite(value)) {
        if (!_controlRefused[size_t(control)]) {
            float kept = 0.0f;
            GetFloat(name, kept);
            Debug::LogWarning(kAudio, "the mixer parameter \"" + name + "\" was given " + ToString(value) + "; it keeps " +
                              ToString(kept));
        }
        _controlRefused[size_t(control)] = true;
        return true;
    }
    _overridden[size_t(control)] = true;
    _overrideValue[size_t(control)] = value;
    Command command;
    command.type = CommandType::Control;
    command.index = uint32_t(control);
    command.value = value;
    Stage(command);
    return true;
}

bool MixerCore::GetFloat(const std::string& name, float& value) const {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const size_t control = size_t(it->second);
    // An override reads back as set, even before the renderer has applied it. Without one the
    // value is what the renderer last published, so it moves during a transition.
    value = _overridden[control] ? _overrideValue[control] : _controlValues[control].load(std::memory_order_relaxed);
    return true;
}

bool MixerCore::ClearFloat(const std::string& name) {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const size_t control = size_t(it->second);
    if (_overridden[control]) {
        _overridden[control] = false;
        // Goes to the latest snapshot target, which may have changed while the override hid it,
        // with a length of 0 frames.
        SendTransition(int(control), _snapshotTarget[control], 0.0);
    }
    return true;
}

int MixerCore::FindSnapshot(const std::string& name) const {
    auto it = std::find(_snapshotNames.begin(), _snapshotNames.end(), name);
    return it == _snapshotNames.end() ? -1 : int(it - _snapshotNames.begin());
}

const std::string& MixerCore::snapshotName(int snapshot) const {
    static const std::string none;
    return snapshot >= 0 && snapshot < int(_snapshotNames.size()) ? _snapshotNames[size_t(snapshot)] : none;
}

void MixerCore::TransitionTo(int snapshot, double seconds) {
    TransitionToSnapshots({snapshot}, {1.0f}, seconds);
}

// Sends each control to the weighted average of its values in the given snapshots. Weights need
// not add up to 1, and negative ones count as 0. Lists of different lengths and unknown snapshots
// throw before anything has changed.
void MixerCore::TransitionToSnapshots(const std::vector<int>& snapshots, const std::vector<float>& weights, double seconds) {
    if (snapshots.size() != weights.size()) throw ArgumentException("Every snapshot needs one weight", "weights");
    bool finite = std::isfinite(seconds);
    double total = 0.0;
    for (size_t i = 0; i < snapshots.size(); ++i) {
        if (snapshots[i] < 0 || snapshots[i] >= int(_snapshotValues.size())) throw ArgumentOutOfRangeException("snapshots");
        finite = finite && std::isfinite(weights[i]);
        total += std::max(0.0f, weights[i]);
    }
    if (!finite) {
        if (!_transitionRefused)
            Debug::LogWarning(kAudio, "a snapshot transition was given a weight or time that is not a finite number; the mix stays as it is");
        _transitionRefused = true;
        return;
    }
    // Also reached with empty lists; dividing by this total below would fail.
    if (total <= 0.0) {
        Debug::LogWarning(kAudio, "a snapshot transition needs a positive weight; the mix stays as it is");
        return;
    }
    for (size_t control = 0; control < _controls.size(); ++control) {
        double value = 0.0;
        for (size_t i = 0; i < snapshots.size(); ++i)
            value += std::max(0.0f, weights[i]) * _snapshotValues[size_t(snapshots[i])][control];
        // With weights 1 and 3 and values -20 and 0 the target is (1 * -20 + 3 * 0) / 4 = -5.
        // Volumes are averaged in decibels, not as linear gains. The target is stored for
        // overridden controls too, though only the others are sent there.
        _snapshotTarget[control] = float(value / total);
        if (!_overridden[control]) SendTransition(int(control), _snapshotTarget[control], seconds);
    }
}

void MixerCore::SendTransition(int control, float target, double seconds) {
    Command command;
    command.type = CommandType::Transition;
    command.index = uint32_t(control);
    command.value = target;
    // A negative time becomes 0 frames, which Coalesce counts as a plain setting.
    command.frame = std::max<int64_t>(0, ToFrame(seconds));
    Stage(command);
}

// Every command waiting here applies at one block boundary whatever is done with it, so a command
// whose effect a later one undoes can go, and the rest keep their order. Per voice: the latest play,
// stop or cut stays and does what the first of them would have done (fade out what sounded before
// the batch), so what shapes that fade stays too (the latest parameters, seek and pause before the
// first of them); after the latest one only the latest parameters, end time, seek and pause matter
// (a play carries its own parameters). Per control: the latest setting, and the transition that
// follows it. The latest listener.
void MixerCore::Coalesce() {
    const int count = int(_backlog.size());
    _keep.assign(size_t(count), 0);
    int lastListener = -1;
    for (int i = 0; i < count; ++i) {
        const Command& c = _backlog[size_t(i)];
        const size_t slot = c.index;
        switch (c.type) {
            case CommandType::Play:
            case CommandType::Stop:
            case CommandType::CutClip:
                // The first reset marks where the sound from before the batch ends, the last one
                // which play or stop decides the outcome; with a single reset both are the same
                // entry.
                if (_firstReset[slot] < 0) _firstReset[slot] = i;
                _lastReset[slot] = i;
                break;
            case CommandType::Params: _lastParams[slot] = i; break;
            case CommandType::EndTime: _lastEndTime[slot] = i; break;
            case CommandType::Position: _lastPosition[slot] = i; break;
            case CommandType::Pause:
            case CommandType::UnPause:
                _lastPause[slot] = i;
                break;
            case CommandType::Control:
                _lastControl[slot] = _lastControlSet[slot] = i;
                break;
            case CommandType::Transition:
                _lastControl[slot] = i;
                // A transition of no length fixes the value by itself, so what came before it for
                // this control can go. A longer one leaves the previous setting in place, and both
                // are kept.
                if (c.frame <= 0) _lastControlSet[slot] = i;
                break;
            case CommandType::Listener: lastListener = i; break;
            case CommandType::Mark: break;
        }
    }
    // Backwards: the latest parameters, seek and pause of each voice before its first reset.
    for (int i = count - 1; i >= 0; --i) {
        const Command& c = _backlog[size_t(i)];
        const size_t slot = c.index;
        uint8_t bit = 0;
        if (c.type == CommandType::Params) bit = 1;
        else if (c.type == CommandType::Position) bit = 2;
        else if (c.type == CommandType::Pause || c.type == CommandType::UnPause) bit = 4;
        // One bit per kind lets only the first hit of this backward walk through, which is the
        // latest such command ahead of the reset. Voices without a reset are left to the next
        // loop.
        if (!bit || _firstReset[slot] < 0 || i > _firstReset[slot] || (_seenBeforeReset[slot] & bit)) continue;
        _seenBeforeReset[slot] |= bit;
        _keep[size_t(i)] = 1;
    }
    // For one voice, parameters A, parameters B, Stop, Play, parameters C, parameters D come down
    // to B, Play and D. At most three commands stay before the first reset, one reset, and four
    // after it, which are the eight CommandCapacity counts on.
    for (int i = 0; i < count; ++i) {
        const Command& c = _backlog[size_t(i)];
        const size_t slot = c.index;
        bool keep = _keep[size_t(i)];
        const bool afterLastReset = i > _lastReset[slot];
        switch (c.type) {
            case CommandType::Play:
            case CommandType::Stop:
            case CommandType::CutClip:
                keep = _lastReset[slot] == i;
                break;
            case CommandType::Params: keep = keep || (_lastParams[slot] == i && afterLastReset); break;
            case CommandType::EndTime: keep = _lastEndTime[slot] == i && afterLastReset; break;
            case CommandType::Position: keep = keep || (_lastPosition[slot] == i && afterLastReset); break;
            case CommandType::Pause:
            case CommandType::UnPause:
                keep = keep || (_lastPause[slot] == i && afterLastReset);
                break;
            case CommandType::Control:
            case CommandType::Transition:
                keep = _lastControl[slot] == i || _lastControlSet[slot] == i;
                break;
            case CommandType::Listener: keep = lastListener == i; break;
            case CommandType::Mark: break;
        }
        _keep[size_t(i)] = keep;
    }
    int kept = 0;
    // Packs the kept commands to the front in their old order. kept never runs ahead of i, so no
    // entry is overwritten before it is read.
    for (int i = 0; i < count; ++i)
        if (_keep[size_t(i)]) _backlog[size_t(kept++)] = _backlog[size_t(i)];
    _backlog.resize(size_t(kept));
    // Cleared for the next call, which relies on finding -1 everywhere.
    for (auto* last : {&_firstReset, &_lastReset, &_lastParams, &_lastEndTime, &_lastPosition, &_lastPause, &_lastControl,
                       &_lastControlSet})
        std::fill(last->begin(), last->end(), -1);
    std::fill(_seenBeforeReset.begin(), _seenBeforeReset.end(), 0);
}

// Hands the commands staged since the last commit to the renderer as one batch, then frees retired
// clips and old resampled copies. It has to be called regularly: nothing staged reaches the
// renderer, and no retired clip is freed, without it.
void MixerCore::Commit() {
    Feedback feedback;
    while (_feedback.TryPop(feedback)) ++_lateStarts;

    if (_backlog.empty()) {
        // An empty backlog trades places with _pending, which reuses both buffers. If an earlier
        // batch still waits, the new commands go behind it so the order holds.
        _backlog.swap(_pending);
    } else {
        _backlog.insert(_backlog.end(), _pending.begin(), _pending.end());
        _pending.clear();
    }
    // A clip retired with no command after it still needs a mark of its own: otherwise it would
    // stay in memory until the game next sends the mixer anything.
    const bool unmarked = !_graveyard.empty() && _graveyard.back().sequence >= _nextSequence;
    if (!_backlog.empty() || unmarked) {
        // The extra slot is for the mark. Coalescing is tried only when the room is short, and the
        // queue was sized in the constructor to hold a coalesced batch.
        if (_commands.FreeSlots() < _backlog.size() + 1) Coalesce();
        if (_commands.FreeSlots() < _backlog.size() + 1) {
            // The renderer has not drained the queue (stalled, or not running): the batch waits,
            // coalesced, and goes out whole once there is room.
            _queueFull(kAudio, "the command queue is full; this frame's audio commands wait for the next frame");
        } else {
            for (const Command& command : _backlog) _commands.Stage(command);
            Command mark;
            mark.type = CommandType::Mark;
            mark.frame = int64_t(_nextSequence);
            // The mark goes last, so once its number shows up in _appliedSequence the whole batch
            // before it has been applied. Time and the graveyard both depend on that.
            _commands.Stage(mark);
            _commands.Publish();
            _backlog.clear();
            // Counts up only when a batch has gone out. While one waits, new plays and retired
            // clips keep taking its number, which is right because they will leave with the same
            // mark.
            ++_nextSequence;
            _queueFull.Reset();
        }
    }

    // A dropped clip may still sound in a de-click tail for a short while after its command applied.
    const uint64_t applied = _appliedSequence.load(std::memory_order_acquire);
    const int64_t mixed = mixedFrames();
    // Each clip gets its freeing frame once, at the first commit that sees its batch applied: the
    // frames mixed by then, plus the de-click length, plus one largest block as margin. If the
    // frame count stands still, the clips stay.
    for (Retired& retired : _graveyard)
        if (retired.freeAtFrame < 0 && applied >= retired.sequence)
            retired.freeAtFrame = mixed + _declickFrames + kMaxBlockFrames;
    // The graveyard's reference is let go here on the game thread, so the renderer does not have
    // to free memory.
    std::erase_if(_graveyard, [&](const Retired& r) { return r.freeAtFrame >= 0 && mixed >= r.freeAtFrame; });

    // Every 600 commits, about ten seconds at 60 a second, cached copies whose original clip is
    // gone are dropped. A voice still using such a copy holds its own reference in mixClip.
    if (++_framesSincePurge >= 600) {
        _framesSincePurge = 0;
        std::erase_if(_resampled, [](const auto& entry) { return entry.second.original.expired(); });
    }
}

}  // namespace Engine
