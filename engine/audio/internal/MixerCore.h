#pragma once
// The software mixer: voices playing clips on an absolute clock of mixed frames, a tree of groups
// with effects, exposed parameters and snapshot transitions. One core serves every driver: the
// offline one calls thread_Render on the main thread, a device from its audio callback.
//
// Threads. Everything except thread_Render belongs to the game (main) thread. Game calls only stage
// commands; Commit publishes the frame's commands as one batch, which the renderer applies at the
// start of its next render call, so they all take effect at the same block boundary. The renderer
// reports back through atomics (clock, voice positions, ended generations, control values) and a
// feedback queue (late starts). Clips are kept alive by the game side until the renderer can no
// longer touch them; the renderer never allocates, frees, logs or waits.
//
// Overload. A batch that does not fit the command queue is kept on the game side, merged with the
// frames after it and coalesced to the latest request per voice and control, which always fits an
// empty queue; it goes out whole as soon as the renderer has drained the queue. Nothing blocks and
// no request is lost, however long the renderer stalls or however large a frame's burst.
//
// Values. Non-finite numbers are refused where they enter (logged once per voice or parameter; the
// old value stays), so the renderer only ever sees finite ones.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioMath.h"
#include "engine/audio/internal/LowPassFilter.h"
#include "engine/audio/internal/MixerDescription.h"
#include "engine/core/Debug.h"
#include "engine/audio/internal/SpscQueue.h"

namespace Engine {

struct AudioVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const AudioVector3&) const = default;
};

// A voice of one core: its slot and the serial it was handed out with. A voice destroyed (and its
// slot handed out again) no longer matches, so a stale id is one failed lookup. The empty id
// (serial 0) is never a voice.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t serial = 0;

    explicit operator bool() const { return serial != 0; }
    bool operator==(const VoiceId&) const = default;
};

// What a source sets on its voice; sent with the frame's commit when it changed.
struct VoiceParams {
    float volume = 1.0f;
    // Playback rate; clamped to 1/256 .. 16.
    float pitch = 1.0f;
    bool loop = false;
    // Mixer group index from FindGroup; -1 plays straight to the output, past every group.
    int group = -1;
    // 0 plays the clip as it is, 1 fully from its position relative to the listener.
    float spatialBlend = 0.0f;
    AudioVector3 position;
    // Gain is 1 up to minDistance, then minDistance / distance, held from maxDistance on.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    bool operator==(const VoiceParams&) const = default;
};

struct MixerCoreSettings {
    int sampleRate = 48000;
    int maxVoices = 256;
    // Commands one published batch may hold; raised, when needed, to what a coalesced batch of
    // every voice and control can take.
    size_t commandCapacity = 8192;
    // Length of the fade that cuts a sound on stop or restart.
    double declickSeconds = 0.004;
};

class MixerCore {
public:
    // The largest block thread_Render mixes in one pass; longer requests are split.
    static constexpr int kMaxBlockFrames = 512;

    explicit MixerCore(const MixerDescription& description = {}, const MixerCoreSettings& settings = {});
    ~MixerCore();
    MixerCore(const MixerCore&) = delete;
    MixerCore& operator=(const MixerCore&) = delete;

    int sampleRate() const { return _sampleRate; }
    // Frames mixed since the core was made; any thread, never blocks.
    int64_t mixedFrames() const { return _mixedFrames.load(std::memory_order_acquire); }
    // The audio clock: seconds of frames mixed.
    double dspTime() const { return double(mixedFrames()) / _sampleRate; }

    // A new voice, or the empty id when every voice is taken (logged). label names the voice in
    // the log ("Sampler"); empty names it by its slot. Game thread, as every call up to Commit.
    VoiceId CreateVoice(const std::string& label = {});
    // Cuts the voice's sound and frees its slot; a stale id is ignored, as by every call below.
    void DestroyVoice(VoiceId voice);
    // Changing the clip of a playing voice stops it, as a new clip cannot continue the old position.
    void SetClip(VoiceId voice, AudioClipDataPtr clip);
    AudioClipDataPtr clip(VoiceId voice) const;
    // The voice's clip without taking a share of it; null for none or a stale id.
    const AudioClipData* clipData(VoiceId voice) const;
    // Drops the clip of every voice that is neither sounding, waiting nor paused and has no play
    // position set for its next start, so that the PCM nothing plays can leave memory.
    void ReleaseIdleClips();
    // A non-finite field keeps its old value (logged once per voice and field).
    void SetParams(VoiceId voice, const VoiceParams& params);
    // As last accepted; defaults for a stale id.
    const VoiceParams& params(VoiceId voice) const;

    void Play(VoiceId voice);
    // Starts delaySeconds after the current audio clock.
    void PlayDelayed(VoiceId voice, double delaySeconds);
    // Starts on the frame nearest dspTime (audio-clock seconds); a time already past starts at once.
    void PlayScheduled(VoiceId voice, double dspTime);
    // Ends the current (or pending) sound on the frame nearest dspTime, without a fade.
    void SetScheduledEndTime(VoiceId voice, double dspTime);
    // Cancels a pending start and fades out a sounding one.
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void UnPause(VoiceId voice);
    // True from a play request (waiting included) until a non-looping clip ends, a scheduled end
    // passes or Stop; false while paused.
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Play position in seconds of the clip.
    double Time(VoiceId voice) const;
    void SetTime(VoiceId voice, double seconds);
    // Play position in frames at the clip's own frequency.
    int64_t TimeSamples(VoiceId voice) const;
    void SetTimeSamples(VoiceId voice, int64_t samples);

    // position and right are in world space; right must be a unit vector. Non-finite: ignored (logged once).
    void SetListener(const AudioVector3& position, const AudioVector3& right);

    // Index of a group by name, or -1.
    int FindGroup(const std::string& name) const;
    const std::string& groupName(int group) const;
    int groupCount() const { return int(_groups.size()); }
    // Sets an exposed parameter; false when no parameter has that name. The parameter then stays
    // under game control (snapshots no longer move it) until ClearFloat. A non-finite value is
    // refused (logged once per parameter; true, the value stays).
    bool SetFloat(const std::string& name, float value);
    // The current value of an exposed parameter; false (value untouched) when the name is unknown.
    bool GetFloat(const std::string& name, float& value) const;
    // Hands the parameter back to the snapshots: it moves at once to the current snapshot's value.
    bool ClearFloat(const std::string& name);
    int FindSnapshot(const std::string& name) const;
    const std::string& snapshotName(int snapshot) const;
    // Moves every control not under game control to the snapshot's values over seconds of audio clock.
    void TransitionTo(int snapshot, double seconds);
    // As TransitionTo, to the weighted mean of the snapshots' values; weights need not sum to 1.
    // Non-finite weights or seconds refuse the transition (logged once).
    void TransitionToSnapshots(const std::vector<int>& snapshots, const std::vector<float>& weights, double seconds);

    // Publishes this frame's commands as one batch (with any earlier ones still waiting for room),
    // collects feedback and frees clips the renderer has let go. Once per frame.
    void Commit();
    // Scheduled starts that arrived after their time and started late; counted on Commit.
    int64_t lateStartCount() const { return _lateStarts; }
    // Clips waiting until the renderer is surely done with them.
    size_t retiredClipCount() const { return _graveyard.size(); }
    // Commands committed but still waiting for room in the queue.
    size_t waitingCommandCount() const { return _backlog.size(); }

    // Mixes frames of interleaved stereo float into out (overwritten). Audio thread, or the main
    // thread offline; never allocates, frees, logs or waits.
    void thread_Render(float* out, int frames);

    // What the renderer's clip reader needs of a playback; internal.
    struct PlaybackView {
        const AudioClipData* const* clip;
        double* position;
        double step;
        bool loop;
    };

private:
    enum class CommandType : uint8_t {
        Params, Play, Stop, CutClip, Pause, UnPause, EndTime, Position, Control, Transition, Listener, Mark
    };
    struct Command {
        CommandType type = CommandType::Mark;
        uint32_t index = 0;     // voice slot or control
        uint32_t generation = 0;
        const AudioClipData* clip = nullptr;
        int64_t frame = 0;      // start / end frame; transition duration; commit sequence
        double value = 0.0;     // position in output frames; control value
        VoiceParams params;
        AudioVector3 vector;    // listener right
    };
    struct Feedback {
        uint32_t voice = 0;
        uint32_t generation = 0;
        int64_t lateFrames = 0;
    };

    // A clip being read: the voice's sound, or the tail of a cut sound fading out.
    struct Playback {
        const AudioClipData* clip = nullptr;
        double position = 0.0;  // output-rate frames into the clip
        double step = 1.0;
        bool loop = false;
    };
    enum class VoiceState : uint8_t { Idle, Waiting, Playing };
    struct RenderVoice {
        VoiceState state = VoiceState::Idle;
        bool paused = false;
        uint32_t generation = 0;
        int64_t startFrame = 0;  // kStartNow: the first frame of the block that applies the command
        int64_t endFrame = INT64_MAX;
        Playback main;
        VoiceParams params;
        float gainL = 0.0f, gainR = 0.0f;
        Playback tail;
        int tailGroup = -1;
        float tailGainL = 0.0f, tailGainR = 0.0f;
        int tailRemaining = 0;
    };
    struct SharedVoice {
        std::atomic<uint32_t> endedGeneration{0};
        std::atomic<double> position{0.0};
    };
    // Which refusal of a non-finite value a voice has already reported.
    enum class Refused : uint16_t {
        Volume = 1 << 0, Pitch = 1 << 1, SpatialBlend = 1 << 2, Position = 1 << 3, MinDistance = 1 << 4,
        MaxDistance = 1 << 5, Delay = 1 << 6, StartTime = 1 << 7, EndTime = 1 << 8, PlayPosition = 1 << 9
    };
    struct GameVoice {
        bool alive = false;
        uint32_t serial = 0;
        std::string label;
        AudioClipDataPtr clip;     // as the game gave it
        AudioClipDataPtr mixClip;  // at the output rate (the same object when the rates match)
        VoiceParams params;
        uint32_t generation = 0;
        bool requested = false;
        bool paused = false;
        uint16_t refused = 0;          // Refused bits already logged
        uint64_t playSequence = 0;     // commit that carries the latest play or seek
        double requestPosition = 0.0;  // output frames the latest play or seek asked for
        double startPosition = 0.0;    // output frames; consumed by the next play
    };
    struct Control {
        std::string path;
        float defaultValue = 0.0f;
    };
    struct RenderControl {
        float value = 0.0f;
        float from = 0.0f, to = 0.0f;
        int64_t startFrame = 0, durationFrames = 0;
        bool moving = false;
    };
    struct Effect {
        LowPassFilter filter;
        int cutoffControl = -1;
        int resonanceControl = -1;
    };
    struct Group {
        std::string name;
        int parent = -1;
        int volumeControl = -1;
        std::vector<Effect> effects;
        float gain = 1.0f;  // renderer: gain at the end of the last block
    };
    struct Retired {
        AudioClipDataPtr clip;
        uint64_t sequence = 0;
        int64_t freeAtFrame = -1;
    };
    static constexpr int64_t kStartNow = INT64_MIN;

    void AddGroup(const MixerGroupDescription& description, int parent);
    int AddControl(std::string path, float value);
    void Stage(const Command& command);
    GameVoice* Voice(VoiceId voice);
    const GameVoice* Voice(VoiceId voice) const;
    bool Active(VoiceId voice, const GameVoice& v) const;
    // False (logged once for that voice and field) when value is not finite.
    bool Finite(GameVoice& v, Refused field, const char* what, double value, double kept);
    void Retire(AudioClipDataPtr clip);
    void RequestPlay(VoiceId voice, int64_t startFrame);
    int64_t ToFrame(double seconds) const;
    void SendTransition(int control, float target, double seconds);
    AudioClipDataPtr MixClipFor(const AudioClipDataPtr& clip);
    // Drops every waiting command that a later one makes redundant, keeping the order of the rest.
    void Coalesce();

    void thread_Apply(const Command& command, int64_t blockStart);
    void thread_Cut(RenderVoice& voice);
    void thread_End(RenderVoice& voice);
    void thread_MixVoice(RenderVoice& voice, int64_t blockStart, int frames);
    void thread_MixTail(RenderVoice& voice, int frames);
    void thread_TargetGains(const VoiceParams& params, float& left, float& right) const;
    float* thread_GroupBuffer(int group);
    void thread_AdvanceControls(int64_t blockEnd);

    int _sampleRate;
    int _declickFrames;
    std::vector<Group> _groups;
    std::vector<Control> _controls;
    std::unordered_map<std::string, int> _groupByName;
    std::unordered_map<std::string, int> _parameterControl;
    std::vector<std::string> _snapshotNames;
    std::vector<std::vector<float>> _snapshotValues;  // per snapshot, per control

    // Game side.
    std::vector<GameVoice> _gameVoices;
    uint32_t _nextSerial = 1;
    std::vector<Command> _pending;
    // Committed commands the queue had no room for yet, oldest first.
    std::vector<Command> _backlog;
    // Coalescing scratch, sized once: where commands of each kind fall, per voice slot and per control.
    std::vector<int32_t> _firstReset, _lastReset, _lastParams, _lastEndTime, _lastPosition, _lastPause;
    std::vector<uint8_t> _seenBeforeReset;
    std::vector<int32_t> _lastControl, _lastControlSet;
    std::vector<uint8_t> _keep;
    std::vector<Retired> _graveyard;
    std::vector<bool> _overridden;
    std::vector<float> _overrideValue;
    std::vector<float> _snapshotTarget;
    std::vector<bool> _controlRefused;
    bool _listenerRefused = false;
    bool _transitionRefused = false;
    AudioVector3 _listenerPosition;
    AudioVector3 _listenerRight{1.0f, 0.0f, 0.0f};
    uint64_t _nextSequence = 1;
    int64_t _lateStarts = 0;
    WarnOnce _queueFull;
    struct CachedClip {
        std::weak_ptr<const AudioClipData> original;
        AudioClipDataPtr resampled;
    };
    // Clips at another rate, resampled once for every voice that plays them.
    std::unordered_map<const AudioClipData*, CachedClip> _resampled;
    int _framesSincePurge = 0;

    // Shared.
    SpscQueue<Command> _commands;
    SpscQueue<Feedback> _feedback;
    std::atomic<int64_t> _mixedFrames{0};
    std::atomic<uint64_t> _appliedSequence{0};
    std::unique_ptr<SharedVoice[]> _shared;
    std::unique_ptr<std::atomic<float>[]> _controlValues;

    // Renderer side.
    std::vector<RenderVoice> _renderVoices;
    std::vector<RenderControl> _renderControls;
    // Per group, then one for the output: kMaxBlockFrames of left, then as many of right.
    std::vector<float> _groupBuffers;
    AudioVector3 _renderListenerPosition;
    AudioVector3 _renderListenerRight{1.0f, 0.0f, 0.0f};
};

}  // namespace Engine
