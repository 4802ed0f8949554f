// Renderer half of the mixer. Everything here runs on the audio thread (or the main thread
// offline): no allocation, no freeing, no logging, no locks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/internal/MixerCore.h"

namespace Engine {

namespace {

using Float8 = float __attribute__((vector_size(32)));
using Float4 = float __attribute__((vector_size(16)));
using Int8 = int32_t __attribute__((vector_size(32)));
using UInt8 = uint32_t __attribute__((vector_size(32)));

constexpr Float8 kIota = {0, 1, 2, 3, 4, 5, 6, 7};

// Unaligned eight-float access, as macros: passing vectors through calls would tie the ABI to AVX.
#define ZE_LOAD8(dst, src) std::memcpy(&(dst), (src), sizeof(Float8))
#define ZE_ADD8(dst, value)                     \
    do {                                        \
        Float8 acc_;                            \
        std::memcpy(&acc_, (dst), sizeof acc_); \
        acc_ += (value);                        \
        std::memcpy((dst), &acc_, sizeof acc_); \
    } while (0)

// The hot loops of the mixer: a run of a clip added into the planar left and right buffers of a
// group, gains ramping linearly per frame (a constant gain is a ramp of step 0). They are written
// with vector types, eight frames at a time, so they stay vectorised at any optimisation level, and
// built twice, with a wider-vector copy picked at load time where the processor has it.
__attribute__((target_clones("avx2", "default")))
void MixMono(const float* __restrict src, int run, float* __restrict left, float* __restrict right, float gainL,
             float stepL, float gainR, float stepR) {
    int i = 0;
    for (; i + 8 <= run; i += 8) {
        const Float8 at = kIota + float(i);
        Float8 s;
        ZE_LOAD8(s, src + i);
        ZE_ADD8(left + i, s * (gainL + stepL * at));
        ZE_ADD8(right + i, s * (gainR + stepR * at));
    }
    for (; i < run; ++i) {
        left[i] += src[i] * (gainL + stepL * float(i));
        right[i] += src[i] * (gainR + stepR * float(i));
    }
}

__attribute__((target_clones("avx2", "default")))
void MixStereo(const float* __restrict src, int run, float* __restrict left, float* __restrict right, float gainL,
               float stepL, float gainR, float stepR) {
    int i = 0;
    for (; i + 8 <= run; i += 8) {
        const Float8 at = kIota + float(i);
        Float8 a, b;
        ZE_LOAD8(a, src + 2 * i);
        ZE_LOAD8(b, src + 2 * i + 8);
        const Float8 l = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
        const Float8 r = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
        ZE_ADD8(left + i, l * (gainL + stepL * at));
        ZE_ADD8(right + i, r * (gainR + stepR * at));
    }
    for (; i < run; ++i) {
        left[i] += src[2 * i] * (gainL + stepL * float(i));
        right[i] += src[2 * i + 1] * (gainR + stepR * float(i));
    }
}

// Positions inside a pitched run are fixed point, 32 bits of fraction: the integer adds are exact,
// cheap to do per frame outside the vectors, and the fraction's low word gives every lane's
// interpolation weight without reading the index back out of a vector.
constexpr double kFixedOne = 4294967296.0;

// The interpolation weights of eight frames from the low words of their fixed-point positions:
// floats in [0, 1].
#define ZE_WEIGHTS(low) (__builtin_convertvector((Int8)((low) ^ 0x80000000u), Float8) * 0x1p-32f + 0.5f)

// Loads the four floats at each of eight fixed-point positions p + offsets (src indexed by the
// whole part times `stride` floats) into q0 .. q7. Written out, so every address comes straight from
// a scalar register and no load waits for the one before it.
#define ZE_LOAD_EIGHT(src, stride, p, o)                                              \
    Float4 q0, q1, q2, q3, q4, q5, q6, q7;                                            \
    std::memcpy(&q0, (src) + (stride) * ((p) >> 32), sizeof(Float4));                 \
    std::memcpy(&q1, (src) + (stride) * (((p) + (o)[1]) >> 32), sizeof(Float4));      \
    std::memcpy(&q2, (src) + (stride) * (((p) + (o)[2]) >> 32), sizeof(Float4));      \
    std::memcpy(&q3, (src) + (stride) * (((p) + (o)[3]) >> 32), sizeof(Float4));      \
    std::memcpy(&q4, (src) + (stride) * (((p) + (o)[4]) >> 32), sizeof(Float4));      \
    std::memcpy(&q5, (src) + (stride) * (((p) + (o)[5]) >> 32), sizeof(Float4));      \
    std::memcpy(&q6, (src) + (stride) * (((p) + (o)[6]) >> 32), sizeof(Float4));      \
    std::memcpy(&q7, (src) + (stride) * (((p) + (o)[7]) >> 32), sizeof(Float4));      \
    const Float8 v0 = __builtin_shufflevector(q0, q4, 0, 1, 2, 3, 4, 5, 6, 7);        \
    const Float8 v1 = __builtin_shufflevector(q1, q5, 0, 1, 2, 3, 4, 5, 6, 7);        \
    const Float8 v2 = __builtin_shufflevector(q2, q6, 0, 1, 2, 3, 4, 5, 6, 7);        \
    const Float8 v3 = __builtin_shufflevector(q3, q7, 0, 1, 2, 3, 4, 5, 6, 7)

// The offsets of eight frames from the first, fixed point: their whole parts, and their low words
// for the weights.
struct EightSteps {
    explicit EightSteps(uint64_t step) {
        for (int j = 0; j < 8; ++j) {
            offsets[j] = step * uint64_t(j);
            low[j] = uint32_t(offsets[j]);
        }
        whole = step * 8;
    }
    uint64_t offsets[8];
    UInt8 low;
    uint64_t whole;
};

// Frame i reads at position start + step * i (fixed point) of src, linearly interpolated; the caller
// has checked that every read (mono: the three floats after it too) lies inside the clip. Each
// frame's samples come in with one load, and eight frames' loads are transposed into vectors of
// first and second samples.
__attribute__((target_clones("avx2", "default")))
void MixMonoPitched(const float* __restrict src, uint64_t start, uint64_t step, int run, float* __restrict left,
                    float* __restrict right, float gainL, float stepL, float gainR, float stepR) {
    const EightSteps steps(step);
    uint64_t p = start;
    // Running per frame of the eight: the positions' low words and the two gains.
    UInt8 low = steps.low + uint32_t(start);
    Float8 gl = gainL + stepL * kIota, gr = gainR + stepR * kIota;
    const uint32_t lowStep = uint32_t(steps.whole);
    const float glStep = 8.0f * stepL, grStep = 8.0f * stepR;
    int i = 0;
    for (; i + 8 <= run; i += 8, low += lowStep, gl += glStep, gr += grStep) {
        const Float8 t = ZE_WEIGHTS(low);
        ZE_LOAD_EIGHT(src, 1, p, steps.offsets);
        p += steps.whole;
        const Float8 t0 = __builtin_shufflevector(v0, v1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Float8 t1 = __builtin_shufflevector(v2, v3, 0, 8, 1, 9, 4, 12, 5, 13);
        const Float8 a = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        const Float8 b = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
        const Float8 s = a + (b - a) * t;
        ZE_ADD8(left + i, s * gl);
        ZE_ADD8(right + i, s * gr);
    }
    for (; i < run; ++i, p += step) {
        const float* f = src + (p >> 32);
        const float t = float(uint32_t(p)) * 0x1p-32f;
        const float s = f[0] + (f[1] - f[0]) * t;
        left[i] += s * (gainL + stepL * float(i));
        right[i] += s * (gainR + stepR * float(i));
    }
}

__attribute__((target_clones("avx2", "default")))
void MixStereoPitched(const float* __restrict src, uint64_t start, uint64_t step, int run, float* __restrict left,
                      float* __restrict right, float gainL, float stepL, float gainR, float stepR) {
    const EightSteps steps(step);
    uint64_t p = start;
    // Running per frame of the eight: the positions' low words and the two gains.
    UInt8 low = steps.low + uint32_t(start);
    Float8 gl = gainL + stepL * kIota, gr = gainR + stepR * kIota;
    const uint32_t lowStep = uint32_t(steps.whole);
    const float glStep = 8.0f * stepL, grStep = 8.0f * stepR;
    int i = 0;
    for (; i + 8 <= run; i += 8, low += lowStep, gl += glStep, gr += grStep) {
        const Float8 t = ZE_WEIGHTS(low);
        // Each load is a frame's left, right, next left, next right.
        ZE_LOAD_EIGHT(src, 2, p, steps.offsets);
        p += steps.whole;
        const Float8 t0 = __builtin_shufflevector(v0, v1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Float8 t1 = __builtin_shufflevector(v2, v3, 0, 8, 1, 9, 4, 12, 5, 13);
        const Float8 t2 = __builtin_shufflevector(v0, v1, 2, 10, 3, 11, 6, 14, 7, 15);
        const Float8 t3 = __builtin_shufflevector(v2, v3, 2, 10, 3, 11, 6, 14, 7, 15);
        const Float8 l0 = __builtin_shufflevector(t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        const Float8 r0 = __builtin_shufflevector(t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
        const Float8 l1 = __builtin_shufflevector(t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        const Float8 r1 = __builtin_shufflevector(t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
        ZE_ADD8(left + i, (l0 + (l1 - l0) * t) * gl);
        ZE_ADD8(right + i, (r0 + (r1 - r0) * t) * gr);
    }
    for (; i < run; ++i, p += step) {
        const float* f = src + 2 * (p >> 32);
        const float t = float(uint32_t(p)) * 0x1p-32f;
        left[i] += (f[0] + (f[2] - f[0]) * t) * (gainL + stepL * float(i));
        right[i] += (f[1] + (f[3] - f[1]) * t) * (gainR + stepR * float(i));
    }
}

// Adds a planar buffer into another with a gain ramping from `from` to `to` over the frames.
__attribute__((target_clones("avx2", "default")))
void AddScaled(const float* __restrict buffer, int frames, float* __restrict target, float from, float to) {
    const float step = (to - from) / float(frames);
    for (int c = 0; c < 2; ++c) {
        const float* src = buffer + c * MixerCore::kMaxBlockFrames;
        float* dst = target + c * MixerCore::kMaxBlockFrames;
        int i = 0;
        for (; i + 8 <= frames; i += 8) {
            Float8 s;
            ZE_LOAD8(s, src + i);
            ZE_ADD8(dst + i, s * (from + step * (kIota + float(i))));
        }
        for (; i < frames; ++i) dst[i] += src[i] * (from + step * float(i));
    }
}

// Planar left and right into interleaved stereo.
__attribute__((target_clones("avx2", "default")))
void Interleave(const float* __restrict left, const float* __restrict right, int frames, float* __restrict out) {
    int i = 0;
    for (; i + 8 <= frames; i += 8) {
        Float8 l, r;
        ZE_LOAD8(l, left + i);
        ZE_LOAD8(r, right + i);
        const Float8 low = __builtin_shufflevector(l, r, 0, 8, 1, 9, 2, 10, 3, 11);
        const Float8 high = __builtin_shufflevector(l, r, 4, 12, 5, 13, 6, 14, 7, 15);
        std::memcpy(out + 2 * i, &low, sizeof low);
        std::memcpy(out + 2 * i + 8, &high, sizeof high);
    }
    for (; i < frames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

// A pitched run shorter than this goes frame by frame.
constexpr int kShortRun = 8;

// Reads up to count frames of a playback into planar left and right; returns the frames produced
// (fewer when a non-looping clip ran out). A loop wraps onto its first frame with no gap.
int ReadPlayback(MixerCore::PlaybackView p, float* left, float* right, int count, float gainL, float stepL, float gainR,
                 float stepR) {
    const AudioClipData* clip = *p.clip;
    const int64_t length = clip->samples();
    if (length == 0) return 0;
    const int channels = clip->channels();
    const float* src = clip->data();
    double& position = *p.position;
    int produced = 0;
    if (p.step == 1.0 && position == std::floor(position)) {
        while (produced < count) {
            int64_t index = int64_t(position);
            if (index >= length) {
                if (!p.loop) break;
                index = 0;
                position = 0.0;
            }
            const int run = int(std::min<int64_t>(length - index, count - produced));
            const float l = gainL + stepL * float(produced), r = gainR + stepR * float(produced);
            if (channels == 1)
                MixMono(src + index, run, left + produced, right + produced, l, stepL, r, stepR);
            else
                MixStereo(src + 2 * index, run, left + produced, right + produced, l, stepL, r, stepR);
            position += run;
            produced += run;
        }
        return produced;
    }
    const double step = p.step;
    while (produced < count) {
        if (position >= double(length)) {
            if (!p.loop) break;
            position = std::fmod(position, double(length));
        }
        // Frames whose reads stay at least half a frame clear of the clip's end (mono reads four
        // floats at once), so the single-precision offsets can never step past it.
        const double room = (double(length) - (channels == 1 ? 4.5 : 2.5) - position) / step;
        const int run = room >= double(kShortRun) ? int(std::min<double>(std::floor(room) + 1.0, double(count - produced))) : 0;
        if (run >= kShortRun) {
            const int64_t base = int64_t(position);
            const uint64_t start = uint64_t((position - double(base)) * kFixedOne);
            const uint64_t fixedStep = uint64_t(std::llround(step * kFixedOne));
            const float l = gainL + stepL * float(produced), r = gainR + stepR * float(produced);
            if (channels == 1)
                MixMonoPitched(src + base, start, fixedStep, run, left + produced, right + produced, l, stepL, r, stepR);
            else
                MixStereoPitched(src + 2 * base, start, fixedStep, run, left + produced, right + produced, l, stepL, r,
                                 stepR);
            position += step * run;
            produced += run;
            continue;
        }
        // Near the end of the clip: one frame, the last one interpolating towards the loop's start
        // (or silence).
        const int64_t i = int64_t(position);
        const float t = float(position - double(i));
        const int64_t j = i + 1 < length ? i + 1 : (p.loop ? 0 : -1);
        const float l = gainL + stepL * float(produced), r = gainR + stepR * float(produced);
        if (channels == 1) {
            const float s0 = src[i], s1 = j >= 0 ? src[j] : 0.0f;
            const float s = s0 + (s1 - s0) * t;
            left[produced] += s * l;
            right[produced] += s * r;
        } else {
            const float a0 = src[2 * i], a1 = j >= 0 ? src[2 * j] : 0.0f;
            const float b0 = src[2 * i + 1], b1 = j >= 0 ? src[2 * j + 1] : 0.0f;
            left[produced] += (a0 + (a1 - a0) * t) * l;
            right[produced] += (b0 + (b1 - b0) * t) * r;
        }
        position += step;
        ++produced;
    }
    return produced;
}

}  // namespace

void MixerCore::thread_Render(float* out, int frames) {
    int64_t blockStart = _mixedFrames.load(std::memory_order_relaxed);

    // Only whole batches are ever visible, so everything popped here belongs to finished frames.
    Command command;
    uint64_t applied = 0;
    while (_commands.TryPop(command)) {
        if (command.type == CommandType::Mark)
            applied = uint64_t(command.frame);
        else
            thread_Apply(command, blockStart);
    }
    if (applied) _appliedSequence.store(applied, std::memory_order_release);

    const size_t planar = 2 * size_t(kMaxBlockFrames);
    float* direct = thread_GroupBuffer(-1);
    for (int done = 0; done < frames;) {
        const int n = std::min(kMaxBlockFrames, frames - done);
        for (size_t b = 0; b <= _groups.size(); ++b) {
            std::memset(_groupBuffers.data() + b * planar, 0, sizeof(float) * size_t(n));
            std::memset(_groupBuffers.data() + b * planar + kMaxBlockFrames, 0, sizeof(float) * size_t(n));
        }

        for (RenderVoice& voice : _renderVoices) {
            if (voice.tailRemaining > 0) thread_MixTail(voice, n);
            if (voice.state != VoiceState::Idle && !voice.paused) thread_MixVoice(voice, blockStart, n);
        }

        thread_AdvanceControls(blockStart + n);
        // Groups are stored parents before children, so going from the last to the first finishes
        // every child (its effects and its gain into the parent's buffer) before its parent is read.
        for (int g = int(_groups.size()) - 1; g >= 0; --g) {
            Group& group = _groups[size_t(g)];
            float* buffer = thread_GroupBuffer(g);
            for (Effect& effect : group.effects) {
                effect.filter.SetTarget(_renderControls[size_t(effect.cutoffControl)].value,
                                        _renderControls[size_t(effect.resonanceControl)].value);
                effect.filter.Process(buffer, buffer + kMaxBlockFrames, n);
            }
            const float gain = DbToLinear(_renderControls[size_t(group.volumeControl)].value);
            AddScaled(buffer, n, thread_GroupBuffer(group.parent), group.gain, gain);
            group.gain = gain;
        }
        Interleave(direct, direct + kMaxBlockFrames, n, out + 2 * done);

        for (size_t i = 0; i < _renderVoices.size(); ++i)
            if (_renderVoices[i].state != VoiceState::Idle)
                _shared[i].position.store(_renderVoices[i].main.position, std::memory_order_relaxed);
        for (size_t i = 0; i < _renderControls.size(); ++i)
            _controlValues[i].store(_renderControls[i].value, std::memory_order_relaxed);

        blockStart += n;
        done += n;
        _mixedFrames.store(blockStart, std::memory_order_release);
    }
}

void MixerCore::thread_Apply(const Command& command, int64_t blockStart) {
    switch (command.type) {
        case CommandType::Params: {
            RenderVoice& voice = _renderVoices[command.index];
            voice.params = command.params;
            voice.main.step = std::clamp(double(command.params.pitch), 1.0 / 256.0, 16.0);
            voice.main.loop = command.params.loop;
            break;
        }
        case CommandType::Play: {
            RenderVoice& voice = _renderVoices[command.index];
            thread_Cut(voice);
            voice.generation = command.generation;
            voice.params = command.params;
            voice.main.clip = command.clip;
            voice.main.position = command.value;
            voice.main.step = std::clamp(double(command.params.pitch), 1.0 / 256.0, 16.0);
            voice.main.loop = command.params.loop;
            voice.endFrame = INT64_MAX;
            voice.paused = false;
            _shared[command.index].position.store(command.value, std::memory_order_relaxed);
            if (!voice.main.clip) {
                thread_End(voice);
                break;
            }
            int64_t start = command.frame == kStartNow ? blockStart : command.frame;
            if (start < blockStart) {
                // Late: play from the set position at the first frame we still can, and say so.
                _feedback.Push({command.index, command.generation, blockStart - start});
                start = blockStart;
            }
            voice.startFrame = start;
            voice.state = VoiceState::Waiting;
            break;
        }
        case CommandType::Stop:
        case CommandType::CutClip: {
            RenderVoice& voice = _renderVoices[command.index];
            thread_Cut(voice);
            thread_End(voice);
            break;
        }
        case CommandType::Pause:
            _renderVoices[command.index].paused = true;
            break;
        case CommandType::UnPause: {
            RenderVoice& voice = _renderVoices[command.index];
            voice.paused = false;
            if (voice.state == VoiceState::Waiting && voice.startFrame < blockStart) voice.startFrame = blockStart;
            break;
        }
        case CommandType::EndTime: {
            RenderVoice& voice = _renderVoices[command.index];
            if (voice.generation == command.generation) voice.endFrame = command.frame;
            break;
        }
        case CommandType::Position: {
            RenderVoice& voice = _renderVoices[command.index];
            if (voice.generation == command.generation && voice.state != VoiceState::Idle) {
                voice.main.position = command.value;
                _shared[command.index].position.store(command.value, std::memory_order_relaxed);
            }
            break;
        }
        case CommandType::Control: {
            RenderControl& control = _renderControls[command.index];
            control.value = float(command.value);
            control.moving = false;
            break;
        }
        case CommandType::Transition: {
            RenderControl& control = _renderControls[command.index];
            control.to = float(command.value);
            if (command.frame <= 0) {
                control.value = control.to;
                control.moving = false;
            } else {
                control.from = control.value;
                control.startFrame = blockStart;
                control.durationFrames = command.frame;
                control.moving = true;
            }
            break;
        }
        case CommandType::Listener:
            _renderListenerPosition = command.params.position;
            _renderListenerRight = command.vector;
            break;
        case CommandType::Mark:
            break;
    }
}

// Hands a sounding voice's playback to its tail, which fades it out so the cut does not click.
void MixerCore::thread_Cut(RenderVoice& voice) {
    if (voice.state == VoiceState::Playing && !voice.paused && voice.main.clip) {
        voice.tail = voice.main;
        voice.tailGroup = voice.params.group;
        voice.tailGainL = voice.gainL;
        voice.tailGainR = voice.gainR;
        voice.tailRemaining = _declickFrames;
    }
    voice.state = VoiceState::Idle;
}

void MixerCore::thread_End(RenderVoice& voice) {
    voice.state = VoiceState::Idle;
    voice.main.clip = nullptr;
    const size_t index = size_t(&voice - _renderVoices.data());
    _shared[index].position.store(0.0, std::memory_order_relaxed);
    _shared[index].endedGeneration.store(voice.generation, std::memory_order_release);
}

// A group's planar buffer (left, then right kMaxBlockFrames later); -1, or no group, is the output.
float* MixerCore::thread_GroupBuffer(int group) {
    const size_t index = group < 0 || group >= int(_groups.size()) ? _groups.size() : size_t(group);
    return _groupBuffers.data() + index * 2 * kMaxBlockFrames;
}

void MixerCore::thread_TargetGains(const VoiceParams& params, float& left, float& right) const {
    const float volume = std::max(0.0f, params.volume);
    float l = 1.0f, r = 1.0f;
    const float blend = std::clamp(params.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const float dx = params.position.x - _renderListenerPosition.x;
        const float dy = params.position.y - _renderListenerPosition.y;
        const float dz = params.position.z - _renderListenerPosition.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float near = std::max(params.minDistance, 1e-4f);
        const float far = std::max(params.maxDistance, near);
        const float attenuation = near / std::clamp(distance, near, far);
        float pan = 0.0f;
        if (distance > 1e-6f)
            pan = std::clamp((dx * _renderListenerRight.x + dy * _renderListenerRight.y + dz * _renderListenerRight.z) / distance,
                             -1.0f, 1.0f);
        // Constant power, scaled so that a centred source keeps unity gain on both sides.
        const float angle = (pan + 1.0f) * float(std::numbers::pi) * 0.25f;
        const float l3 = std::cos(angle) * std::numbers::sqrt2_v<float> * attenuation;
        const float r3 = std::sin(angle) * std::numbers::sqrt2_v<float> * attenuation;
        l = 1.0f + (l3 - 1.0f) * blend;
        r = 1.0f + (r3 - 1.0f) * blend;
    }
    left = volume * l;
    right = volume * r;
}

void MixerCore::thread_MixVoice(RenderVoice& voice, int64_t blockStart, int frames) {
    int offset = 0;
    bool fresh = false;
    if (voice.state == VoiceState::Waiting) {
        if (voice.startFrame >= blockStart + frames) return;
        offset = int(std::max<int64_t>(0, voice.startFrame - blockStart));
        voice.state = VoiceState::Playing;
        fresh = true;
    }
    float targetL, targetR;
    thread_TargetGains(voice.params, targetL, targetR);
    if (fresh) {
        voice.gainL = targetL;
        voice.gainR = targetR;
    }
    const int64_t untilEnd = voice.endFrame == INT64_MAX ? frames : voice.endFrame - blockStart;
    const int stop = int(std::clamp<int64_t>(untilEnd, 0, frames));
    if (stop <= offset) {
        thread_End(voice);
        return;
    }
    const int count = stop - offset;
    float* buffer = thread_GroupBuffer(voice.params.group) + offset;
    const int produced = ReadPlayback({&voice.main.clip, &voice.main.position, voice.main.step, voice.main.loop}, buffer,
                                      buffer + kMaxBlockFrames, count, voice.gainL, (targetL - voice.gainL) / float(count), voice.gainR,
                                      (targetR - voice.gainR) / float(count));
    voice.gainL = targetL;
    voice.gainR = targetR;
    const bool ranOut = !voice.main.loop && voice.main.position >= double(voice.main.clip->samples());
    const bool endsHere = voice.endFrame != INT64_MAX && voice.endFrame <= blockStart + frames;
    if (produced < count || ranOut || endsHere) thread_End(voice);
}

void MixerCore::thread_MixTail(RenderVoice& voice, int frames) {
    const int count = std::min(frames, voice.tailRemaining);
    const float total = float(_declickFrames);
    const float from = float(voice.tailRemaining) / total;
    const float to = float(voice.tailRemaining - count) / total;
    const float step = (to - from) / float(count);
    float* buffer = thread_GroupBuffer(voice.tailGroup);
    const int produced = ReadPlayback({&voice.tail.clip, &voice.tail.position, voice.tail.step, voice.tail.loop}, buffer,
                                      buffer + kMaxBlockFrames, count, voice.tailGainL * from,
                                      voice.tailGainL * step, voice.tailGainR * from, voice.tailGainR * step);
    voice.tailRemaining -= count;
    if (produced < count || voice.tailRemaining <= 0) {
        voice.tailRemaining = 0;
        voice.tail.clip = nullptr;
    }
}

void MixerCore::thread_AdvanceControls(int64_t blockEnd) {
    for (RenderControl& control : _renderControls) {
        if (!control.moving) continue;
        const double t = double(blockEnd - control.startFrame) / double(control.durationFrames);
        if (t >= 1.0) {
            control.value = control.to;
            control.moving = false;
        } else {
            control.value = control.from + (control.to - control.from) * float(t);
        }
    }
}

}  // namespace Engine
