// Game-thread half of the mixer: voice bookkeeping, command staging, parameters and snapshots.
#include "engine/audio/MixerCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine {

// The order matters: groups create the controls, parameters and snapshots then look them up by
// path, and the per-control arrays are sized once no more controls can be added. A parameter that
// fails to resolve throws, while an unknown path in a snapshot is only logged.
MixerCore::MixerCore(const MixerDescription& description, const MixerCoreSettings& settings)
    : _sampleRate(settings.sampleRate),
      _declickFrames(std::max(1, int(std::lround(settings.declickSeconds * settings.sampleRate)))),
      _commands(settings.commandCapacity),
      _feedback(1024) {
    if (settings.sampleRate <= 0) throw ArgumentOutOfRangeException("sampleRate");
    if (settings.maxVoices <= 0) throw ArgumentOutOfRangeException("maxVoices");
    AddGroup(description.root, -1);

    for (const auto& parameter : description.parameters) {
        auto group = _groupByName.find(parameter.group);
        if (group == _groupByName.end())
            throw ArgumentException("Mixer parameter \"" + parameter.name + "\" names the unknown group \"" + parameter.group + "\"");
        // Builds the path as AddGroup does, so a plain string match finds the control: group Music
        // with no effect and target volume gives Music/volume, and effect Low with target cutoff
        // gives Music/Low/cutoff.
        std::string path = parameter.group + "/" + (parameter.effect.empty() ? "" : parameter.effect + "/") + parameter.target;
        auto control = std::find_if(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; });
        if (control == _controls.end())
            throw ArgumentException("Mixer parameter \"" + parameter.name + "\" drives \"" + path + "\", which the groups do not have");
        _parameterControl[parameter.name] = int(control - _controls.begin());
    }

    // Each snapshot becomes a full row in the order of _controls, starting from the defaults, so
    // one that lists a single control still returns the others to their defaults when it is
    // applied.
    for (const auto& snapshot : description.snapshots) {
        std::vector<float> values;
        for (const auto& control : _controls) values.push_back(control.defaultValue);
        for (const auto& [path, value] : snapshot.values) {
            auto control = std::find_if(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; });
            if (control == _controls.end()) {
                Debug::LogWarning("Mixer snapshot \"" + snapshot.name + "\" sets the unknown control \"" + path + "\"; ignored");
                continue;
            }
            values[size_t(control - _controls.begin())] = value;
        }
        _snapshotNames.push_back(snapshot.name);
        _snapshotValues.push_back(std::move(values));
    }

    // The mixer wakes up in its first snapshot, when it has one.
    _renderControls.resize(_controls.size());
    // Atomics can be neither copied nor moved, which rules out a resizable vector here.
    _controlValues = std::make_unique<std::atomic<float>[]>(_controls.size());
    for (size_t i = 0; i < _controls.size(); ++i) {
        const float value = _snapshotValues.empty() ? _controls[i].defaultValue : _snapshotValues[0][i];
        _renderControls[i].value = value;
        _controlValues[i].store(value);
        _snapshotTarget.push_back(value);
    }
    _overridden.assign(_controls.size(), false);
    _overrideValue.assign(_controls.size(), 0.0f);
    // Must follow the loop that fills _renderControls, because the gains are derived from those
    // values.
    for (auto& group : _groups) group.gain = DbToLinearForControl(group.volumeControl);

    _gameVoices.resize(size_t(settings.maxVoices));
    _renderVoices.resize(size_t(settings.maxVoices));
    _shared = std::make_unique<SharedVoice[]>(size_t(settings.maxVoices));
    _groupBuffers.assign(_groups.size() * kMaxBlockFrames * 2, 0.0f);
    _pending.reserve(256);
}

MixerCore::~MixerCore() = default;

float MixerCore::DbToLinearForControl(int control) const {
    return DbToLinear(_renderControls[size_t(control)].value);
}

// Numbers groups depth first, so a parent's index is lower than its children's: a root with
// children A and B, where A has child C, gives root 0, A 1, C 2, B 3. Names must be unique across
// the whole tree, since they key both _groupByName and the control paths.
void MixerCore::AddGroup(const MixerGroupDescription& description, int parent) {
    if (description.name.empty()) throw ArgumentException("A mixer group needs a name");
    if (_groupByName.count(description.name))
        throw ArgumentException("Mixer group name \"" + description.name + "\" is used twice");
    const int index = int(_groups.size());
    _groupByName[description.name] = index;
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

// Controls are only appended, so the returned index stays valid. Two effects with the same name in
// one group collide here and throw.
int MixerCore::AddControl(std::string path, float value) {
    if (std::any_of(_controls.begin(), _controls.end(), [&](const Control& c) { return c.path == path; }))
        throw ArgumentException("Mixer control \"" + path + "\" is defined twice");
    _controls.push_back({std::move(path), value});
    return int(_controls.size()) - 1;
}

// Commands wait here in call order; the render side sees none of them until Commit publishes the
// batch.
void MixerCore::Stage(const Command& command) { _pending.push_back(command); }

// Null for an index out of range, the -1 of a failed CreateVoice included, and for a destroyed
// voice. The public voice methods rely on this to do nothing on such an index.
MixerCore::GameVoice* MixerCore::Voice(int voice) {
    if (voice < 0 || voice >= int(_gameVoices.size()) || !_gameVoices[size_t(voice)].alive) return nullptr;
    return &_gameVoices[size_t(voice)];
}

const MixerCore::GameVoice* MixerCore::Voice(int voice) const {
    return const_cast<MixerCore*>(this)->Voice(voice);
}

// Keeps the clip alive after its voice drops it, because Play commands carry only a raw pointer.
// The stamp is the batch now being collected, the one that holds the command ending its use; -1
// means the release frame is not yet known.
void MixerCore::Retire(AudioClipDataPtr clip) {
    if (clip) _graveyard.push_back({std::move(clip), _nextSequence, -1});
}

int64_t MixerCore::ToFrame(double seconds) const { return int64_t(std::llround(seconds * _sampleRate)); }

// Answers the clip itself when it is null or already at the mix rate, otherwise a resampled copy
// shared by the voices that use the clip.
AudioClipDataPtr MixerCore::MixClipFor(const AudioClipDataPtr& clip) {
    if (!clip || clip->frequency() == _sampleRate) return clip;
    auto it = _resampled.find(clip.get());
    // The key is a bare address, which a new clip may reuse after the old one is freed. Locking
    // the weak pointer and comparing tells the two apart; a stale entry is overwritten below.
    if (it != _resampled.end() && it->second.original.lock() == clip) return it->second.resampled;
    AudioClipDataPtr resampled = clip->ResampledTo(_sampleRate);
    _resampled[clip.get()] = {clip, resampled};
    return resampled;
}

// Takes the first free slot, or answers -1 when there is none; the voice arrays keep the size
// given at construction.
int MixerCore::CreateVoice() {
    for (size_t i = 0; i < _gameVoices.size(); ++i) {
        GameVoice& voice = _gameVoices[i];
        if (voice.alive) continue;
        const uint32_t generation = voice.generation;
        voice = GameVoice{};
        voice.alive = true;
        voice.generation = generation;  // generations keep counting so old ends never match new plays
        return int(i);
    }
    Debug::LogWarning("Audio: every voice is in use; raise MixerCoreSettings::maxVoices");
    return -1;
}

void MixerCore::DestroyVoice(int voice) {
    GameVoice* v = Voice(voice);
    if (!v) return;
    // Stop has to run while the voice is still alive, since Voice() answers null afterwards and no
    // Stop command would be staged.
    Stop(voice);
    Retire(std::move(v->mixClip));
    v->clip.reset();
    v->alive = false;
}

// Setting the same clip again leaves a playing sound alone. A different one cuts the sound and
// forgets any start position chosen for the old clip.
void MixerCore::SetClip(int voice, AudioClipDataPtr clip) {
    GameVoice* v = Voice(voice);
    if (!v || v->clip == clip) return;
    if (v->requested || v->paused) {
        Command command;
        command.type = CommandType::CutClip;
        command.index = voice;
        Stage(command);
        v->requested = false;
        v->paused = false;
    }
    Retire(std::move(v->mixClip));
    // Has to read clip before the next line moves it away.
    v->mixClip = MixClipFor(clip);
    v->clip = std::move(clip);
    v->startPosition = 0.0;
}

AudioClipDataPtr MixerCore::clip(int voice) const {
    const GameVoice* v = Voice(voice);
    return v ? v->clip : nullptr;
}

// Unchanged settings stage nothing, so calling this every frame does not fill the queue.
void MixerCore::SetParams(int voice, const VoiceParams& params) {
    GameVoice* v = Voice(voice);
    if (!v || v->params == params) return;
    v->params = params;
    Command command;
    command.type = CommandType::Params;
    command.index = voice;
    command.params = params;
    Stage(command);
}

const VoiceParams& MixerCore::params(int voice) const {
    static const VoiceParams none;
    const GameVoice* v = Voice(voice);
    return v ? v->params : none;
}

// Does nothing without a clip. Raising the generation separates this play from earlier ones: if
// play 4 ended and this is play 5, the stored end of 4 no longer matches and the voice counts as
// playing at once.
void MixerCore::RequestPlay(int voice, int64_t startFrame) {
    GameVoice* v = Voice(voice);
    if (!v || !v->mixClip) return;
    ++v->generation;
    v->requested = true;
    v->paused = false;
    // Until this batch is applied, Time answers requestPosition rather than the position left by
    // the previous play.
    v->playSequence = _nextSequence;
    v->requestPosition = v->startPosition;
    Command command;
    command.type = CommandType::Play;
    command.index = voice;
    command.generation = v->generation;
    command.clip = v->mixClip.get();
    command.frame = startFrame;
    command.value = v->startPosition;
    command.params = v->params;
    Stage(command);
    // The start position serves one play. At 48000 Hz, SetTime(2.0) on an idle voice stores 96000;
    // the next play starts there and the one after it at 0.
    v->startPosition = 0.0;
}

void MixerCore::Play(int voice) { RequestPlay(voice, kStartNow); }

// Counts from the frames mixed at the time of the call: with 48000 mixed at 48000 Hz, a delay of
// 0.25 s starts at frame 60000.
void MixerCore::PlayDelayed(int voice, double delaySeconds) {
    if (delaySeconds <= 0.0) {
        RequestPlay(voice, kStartNow);
        return;
    }
    RequestPlay(voice, mixedFrames() + ToFrame(delaySeconds));
}

// Takes an absolute time on this core's own clock, unlike PlayDelayed, and does not add the frames
// already mixed.
void MixerCore::PlayScheduled(int voice, double dspTime) { RequestPlay(voice, ToFrame(dspTime)); }

// Needs a play request first; the generation ties the end time to that play.
void MixerCore::SetScheduledEndTime(int voice, double dspTime) {
    GameVoice* v = Voice(voice);
    if (!v || !v->requested) return;
    Command command;
    command.type = CommandType::EndTime;
    command.index = voice;
    command.generation = v->generation;
    command.frame = ToFrame(dspTime);
    Stage(command);
}

void MixerCore::Stop(int voice) {
    GameVoice* v = Voice(voice);
    if (!v) return;
    // Done even for an idle voice, so Stop also discards a position set for the next play.
    v->startPosition = 0.0;
    if (!v->requested && !v->paused) return;
    v->requested = false;
    v->paused = false;
    Command command;
    command.type = CommandType::Stop;
    command.index = voice;
    Stage(command);
}

// requested stays true while paused, which lets UnPause resume the same play without a new
// generation.
void MixerCore::Pause(int voice) {
    GameVoice* v = Voice(voice);
    if (!v || !v->requested || v->paused) return;
    v->paused = true;
    Command command;
    command.type = CommandType::Pause;
    command.index = voice;
    Stage(command);
}

void MixerCore::UnPause(int voice) {
    GameVoice* v = Voice(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Command command;
    command.type = CommandType::UnPause;
    command.index = voice;
    Stage(command);
}

// A clip that runs out leaves requested set; only endedGeneration reaching the voice's generation
// shows that the play is over.
bool MixerCore::IsPlaying(int voice) const {
    const GameVoice* v = Voice(voice);
    if (!v || !v->requested || v->paused) return false;
    return _shared[size_t(voice)].endedGeneration.load(std::memory_order_acquire) != v->generation;
}

bool MixerCore::IsPaused(int voice) const {
    const GameVoice* v = Voice(voice);
    return v && v->paused && _shared[size_t(voice)].endedGeneration.load(std::memory_order_acquire) != v->generation;
}

double MixerCore::Time(int voice) const {
    const GameVoice* v = Voice(voice);
    if (!v) return 0.0;
    // An idle or ended voice reports where its next play will start.
    double frames = v->startPosition;
    const bool active = (v->requested || v->paused) &&
                        _shared[size_t(voice)].endedGeneration.load(std::memory_order_acquire) != v->generation;
    if (active) {
        frames = _appliedSequence.load(std::memory_order_acquire) < v->playSequence
                     ? v->requestPosition
                     : _shared[size_t(voice)].position.load(std::memory_order_relaxed);
    }
    return frames / _sampleRate;
}

// On an active voice this stages a seek; on an idle one it only sets where the next play starts.
// Positions are in frames at the mix rate, not at the clip's own.
void MixerCore::SetTime(int voice, double seconds) {
    GameVoice* v = Voice(voice);
    if (!v) return;
    double frames = std::max(0.0, seconds) * _sampleRate;
    // Stops at the last sample, so a clip of 1000 samples is never sought past 999.
    if (v->mixClip) frames = std::min(frames, double(std::max<int64_t>(0, v->mixClip->samples() - 1)));
    const bool active = (v->requested || v->paused) &&
                        _shared[size_t(voice)].endedGeneration.load(std::memory_order_acquire) != v->generation;
    if (!active) {
        v->startPosition = frames;
        return;
    }
    // Marks the seek as pending, so Time answers the new position at once instead of the old one
    // until the batch is applied.
    v->playSequence = _nextSequence;
    v->requestPosition = frames;
    Command command;
    command.type = CommandType::Position;
    command.index = voice;
    command.generation = v->generation;
    command.value = frames;
    Stage(command);
}

int64_t MixerCore::TimeSamples(int voice) const {
    const GameVoice* v = Voice(voice);
    if (!v || !v->clip) return 0;
    // Converts back to the clip's own rate. The small addition absorbs rounding: sample 1 of a
    // 44100 Hz clip may come back as 0.99999999, which floor would turn into 0.
    return int64_t(std::floor(Time(voice) * v->clip->frequency() + 1e-6));
}

void MixerCore::SetTimeSamples(int voice, int64_t samples) {
    const GameVoice* v = Voice(voice);
    if (!v || !v->clip) return;
    SetTime(voice, double(samples) / v->clip->frequency());
}

// The position travels in the command's params field, the right vector in its own. Unlike
// SetParams, this stages a command on each call.
void MixerCore::SetListener(const AudioVector3& position, const AudioVector3& right) {
    _listenerPosition = position;
    _listenerRight = right;
    Command command;
    command.type = CommandType::Listener;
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

// Pins the control: later snapshot transitions leave it alone until ClearFloat. Answers false for
// a name the mixer does not expose.
bool MixerCore::SetFloat(const std::string& name, float value) {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const int control = it->second;
    _overridden[size_t(control)] = true;
    _overrideValue[size_t(control)] = value;
    Command command;
    command.type = CommandType::Control;
    command.index = control;
    command.value = value;
    Stage(command);
    return true;
}

bool MixerCore::GetFloat(const std::string& name, float& value) const {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const size_t control = size_t(it->second);
    // An override is answered directly, because its command may still be waiting for Commit.
    value = _overridden[control] ? _overrideValue[control] : _controlValues[control].load(std::memory_order_relaxed);
    return true;
}

bool MixerCore::ClearFloat(const std::string& name) {
    auto it = _parameterControl.find(name);
    if (it == _parameterControl.end()) return false;
    const size_t control = size_t(it->second);
    if (_overridden[control]) {
        _overridden[control] = false;
        // Returns at once to the latest snapshot target, which TransitionToSnapshots keeps up to
        // date even while the control is overridden.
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

// Blends snapshots by weight, counting negative weights as 0. The indices are checked before
// anything is staged, so a bad one throws with the mix unchanged.
void MixerCore::TransitionToSnapshots(const std::vector<int>& snapshots, const std::vector<float>& weights, double seconds) {
    if (snapshots.size() != weights.size()) throw ArgumentException("Every snapshot needs one weight", "weights");
    double total = 0.0;
    for (size_t i = 0; i < snapshots.size(); ++i) {
        if (snapshots[i] < 0 || snapshots[i] >= int(_snapshotValues.size())) throw ArgumentOutOfRangeException("snapshots");
        total += std::max(0.0f, weights[i]);
    }
    // Also reached with empty lists; it keeps the division below from dividing by zero.
    if (total <= 0.0) {
        Debug::LogWarning("Audio: a snapshot transition needs a positive weight; the mix stays as it is");
        return;
    }
    for (size_t control = 0; control < _controls.size(); ++control) {
        double value = 0.0;
        for (size_t i = 0; i < snapshots.size(); ++i)
            value += std::max(0.0f, weights[i]) * _snapshotValues[size_t(snapshots[i])][control];
        // The blend is made in the control's own unit, so volumes mix in decibels: -80 and 0 with
        // weights 1 and 3 give -20.
        _snapshotTarget[control] = float(value / total);
        if (!_overridden[control]) SendTransition(int(control), _snapshotTarget[control], seconds);
    }
}

void MixerCore::SendTransition(int control, float target, double seconds) {
    Command command;
    command.type = CommandType::Transition;
    command.index = control;
    command.value = target;
    // The length travels as frames, 0.5 s at 48000 Hz being 24000; a negative time becomes 0, an
    // immediate change.
    command.frame = std::max<int64_t>(0, ToFrame(seconds));
    Stage(command);
}

// Publishes the staged commands as one numbered batch, then frees what the render side has
// finished with. It must keep being called, or commands and retired clips pile up.
void MixerCore::Commit() {
    Feedback feedback;
    while (_feedback.TryPop(feedback)) ++_lateStarts;

    if (!_pending.empty()) {
        // The extra slot is for the Mark, so 10 commands need 11. A batch that does not fit keeps
        // its number, and the sequences already stamped on plays and retired clips still match it.
        if (_commands.FreeSlots() < _pending.size() + 1) {
            // The renderer is not keeping up (or not running); keep the batch whole for a later frame.
            if (!_queueFullWarned)
                Debug::LogWarning("Audio: the command queue is full; this frame's audio commands wait for the next frame");
            _queueFullWarned = true;
        } else {
            for (const Command& command : _pending) _commands.Stage(command);
            Command mark;
            mark.type = CommandType::Mark;
            // The Mark closes the batch with its number; _appliedSequence is compared with that
            // number to tell whether the batch has taken effect.
            mark.frame = int64_t(_nextSequence);
            _commands.Stage(mark);
            _commands.Publish();
            _pending.clear();
            ++_nextSequence;
            _queueFullWarned = false;
        }
    }

    // A dropped clip may still sound in a de-click tail for a short while after its command applied.
    const uint64_t applied = _appliedSequence.load(std::memory_order_acquire);
    const int64_t mixed = mixedFrames();
    for (Retired& retired : _graveyard)
        if (retired.freeAtFrame < 0 && applied >= retired.sequence)
            retired.freeAtFrame = mixed + _declickFrames + kMaxBlockFrames;
    std::erase_if(_graveyard, [&](const Retired& r) { return r.freeAtFrame >= 0 && mixed >= r.freeAtFrame; });

    if (++_framesSincePurge >= 600) {
        _framesSincePurge = 0;
        // Drops resampled copies whose original is gone, once every 600 calls. Voices and the
        // graveyard hold their own references, so a copy still in use there survives.
        std::erase_if(_resampled, [](const auto& entry) { return entry.second.original.expired(); });
    }
}

}  // namespace Engine
