// Renderer half of the mixer. Everything here runs on the audio thread (or the headless main
// thread): no allocation, no freeing, no logging, no locks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/MixerCore.h"

namespace Engine {

namespace {

using Float8 = float __attribute__((vector_size(32)));

// Unaligned eight-float access without passing vectors through calls (which would tie the ABI to AVX).
#define ZE_ADD8(dst, value)                              \
    do {                                                 \
        Float8 acc_;                                     \
        std::memcpy(&acc_, (dst), sizeof acc_);          \
        acc_ += (value);                                 \
        std::memcpy((dst), &acc_, sizeof acc_);          \
    } while (0)

// The hot loop of the mixer, written with vector types so it stays vectorised at any optimisation
// level; built twice, with a wider-vector copy picked at load time where the processor has it.
__attribute__((target_clones("avx2", "default")))
void MixConstant(const float* __restrict src, int channels, int run, float* __restrict out, float gainL, float gainR) {
    // The gains alternate left and right, so one vector covers four interleaved stereo frames.
    const Float8 gains = {gainL, gainR, gainL, gainR, gainL, gainR, gainL, gainR};
    int i = 0;
    if (channels == 1) {
        for (; i + 4 <= run; i += 4) {
            // A mono sample is written twice in a row so that it meets both its left and its right
            // gain.
            const Float8 s = {src[i], src[i], src[i + 1], src[i + 1], src[i + 2], src[i + 2], src[i + 3], src[i + 3]};
            ZE_ADD8(out + 2 * i, s * gains);
        }
        // Takes the one to three frames left over. With run 10, the vector loop does frames 0 to 7
        // and this one does 8 and 9.
        for (; i < run; ++i) {
            out[2 * i] += src[i] * gainL;
            out[2 * i + 1] += src[i] * gainR;
        }
    } else {
        for (; i + 4 <= run; i += 4) {
            Float8 s;
            std::memcpy(&s, src + 2 * i, sizeof s);
            ZE_ADD8(out + 2 * i, s * gains);
        }
        for (; i < run; ++i) {
            out[2 * i] += src[2 * i] * gainL;
            out[2 * i + 1] += src[2 * i + 1] * gainR;
        }
    }
}

// Adds run frames of a mono or stereo clip into stereo out, gains ramping linearly per frame.
void MixFrames(const float* __restrict src, int channels, int run, float* __restrict out,
               float gainL, float stepL, float gainR, float stepR) {
    // Zero steps mean the gains have settled, so the block can take the vector loop, which knows
    // nothing of ramps.
    if (stepL == 0.0f && stepR == 0.0f) {
        MixConstant(src, channels, run, out, gainL, gainR);
        return;
    }
    if (channels == 1) {
        for (int i = 0; i < run; ++i) {
            // The gain is worked out from i rather than summed up, so rounding does not pile up
            // over a long run.
            const float l = gainL + stepL * float(i), r = gainR + stepR * float(i);
            out[2 * i] += src[i] * l;
            out[2 * i + 1] += src[i] * r;
        }
    } else {
        for (int i = 0; i < run; ++i) {
            const float l = gainL + stepL * float(i), r = gainR + stepR * float(i);
            out[2 * i] += src[2 * i] * l;
            out[2 * i + 1] += src[2 * i + 1] * r;
        }
    }
}

// Reads up to count frames of a playback into out; returns the frames produced (fewer when a
// non-looping clip ran out). A loop wraps onto its first frame with no gap.
int ReadPlayback(MixerCore::PlaybackView p, float* out, int count, float gainL, float stepL, float gainR, float stepR) {
    const AudioClipData* clip = *p.clip;
    const int64_t length = clip->samples();
    // An empty clip must leave here: a looping one would otherwise spin below with runs of zero
    // frames, or reach fmod with a zero length.
    if (length == 0) return 0;
    const int channels = clip->channels();
    const float* src = clip->data();
    // A reference into the voice, so playback resumes from here in the next block.
    double& position = *p.position;
    int produced = 0;
    // At normal speed on a whole frame no interpolation is needed, and whole-frame runs keep the
    // position whole until the call returns.
    if (p.step == 1.0 && position == std::floor(position)) {
        while (produced < count) {
            int64_t index = int64_t(position);
            if (index >= length) {
                if (!p.loop) break;
                index = 0;
                position = 0.0;
            }
            // A run stops at the clip's end or at the end of the request. With length 1000,
            // position 900 and count 256, the first run is 100 frames and, after the wrap, the
            // second is 156.
            const int run = int(std::min<int64_t>(length - index, count - produced));
            // The gains are advanced by the frames already produced, so the ramp carries on
            // smoothly across a loop point.
            MixFrames(src + index * channels, channels, run, out + 2 * produced, gainL + stepL * float(produced), stepL,
                      gainR + stepR * float(produced), stepR);
            position += run;
            produced += run;
        }
        return produced;
    }
    for (; produced < count; ++produced) {
        if (position >= double(length)) {
            if (!p.loop) break;
            // Keeps the overshoot instead of going back to zero: position 1000.5 in a clip of 1000
            // frames becomes 0.5, so the loop holds its pitch.
            position = std::fmod(position, double(length));
        }
        const int64_t i = int64_t(position);
        const float t = float(position - double(i));
        // The neighbour to interpolate towards. Past the last frame it is frame 0 for a loop, or
        // -1, read as silence, for a clip that ends.
        const int64_t j = i + 1 < length ? i + 1 : (p.loop ? 0 : -1);
        const float l = gainL + stepL * float(produced), r = gainR + stepR * float(produced);
        if (channels == 1) {
            const float s0 = src[i], s1 = j >= 0 ? src[j] : 0.0f;
            // Linear interpolation: at position 2.25, t is 0.25 and the result is three quarters
            // of frame 2 plus one quarter of frame 3.
            const float s = s0 + (s1 - s0) * t;
            out[2 * produced] += s * l;
            out[2 * produced + 1] += s * r;
        } else {
            const float a0 = src[2 * i], a1 = j >= 0 ? src[2 * j] : 0.0f;
            const float b0 = src[2 * i + 1], b1 = j >= 0 ? src[2 * j + 1] : 0.0f;
            out[2 * produced] += (a0 + (a1 - a0) * t) * l;
            out[2 * produced + 1] += (b0 + (b1 - b0) * t) * r;
        }
        position += p.step;
    }
    return produced;
}

}  // namespace

// Applies the waiting commands first, then renders in blocks, so one set of commands holds for the
// whole call. The out buffer takes 2 * frames floats, and its old contents are overwritten.
void MixerCore::thread_Render(float* out, int frames) {
    int64_t blockStart = _mixedFrames.load(std::memory_order_relaxed);

    // Only whole batches are ever visible, so everything popped here belongs to finished frames.
    Command command;
    // Zero stands for no mark seen. A mark carries its sequence number in the frame field, and the
    // last one popped wins.
    uint64_t applied = 0;
    while (_commands.TryPop(command)) {
        if (command.type == CommandType::Mark)
            applied = uint64_t(command.frame);
        else
            thread_Apply(command, blockStart);
    }
    // Stored after the loop with release order, so a thread that acquires this number also sees
    // what the commands before the mark have written.
    if (applied) _appliedSequence.store(applied, std::memory_order_release);

    // The group buffers have room for kMaxBlockFrames each, so longer requests are split. If the
    // limit were 512, a request for 1200 frames would render as 512, 512 and 176.
    for (int done = 0; done < frames;) {
        const int n = std::min(kMaxBlockFrames, frames - done);
        float* block = out + 2 * done;
        // Everything after this adds into the block and the group buffers, so both must start from
        // silence.
        std::memset(block, 0, sizeof(float) * size_t(2 * n));
        for (size_t g = 0; g < _groups.size(); ++g)
            std::memset(_groupBuffers.data() + g * kMaxBlockFrames * 2, 0, sizeof(float) * size_t(2 * n));

        for (RenderVoice& voice : _renderVoices) {
            // The tail is mixed whatever the voice's own state is, so an old clip can fade out
            // while its replacement already plays or the voice sits idle.
            if (voice.tailRemaining > 0) thread_MixTail(voice, n, block);
            if (voice.state != VoiceState::Idle && !voice.paused) thread_MixVoice(voice, blockStart, n, block);
        }

        // Moves the controls to their values at the end of this block, which the group gains below
        // then ramp towards.
        thread_AdvanceControls(blockStart + n);
        // Goes from the highest index down so that a child group is added to its parent's buffer
        // before the parent is filtered and passed on. This needs every parent to have a lower
        // index than its children.
        for (int g = int(_groups.size()) - 1; g >= 0; --g) {
            Group& group = _groups[size_t(g)];
            float* buffer = _groupBuffers.data() + size_t(g) * kMaxBlockFrames * 2;
            for (Effect& effect : group.effects) {
                effect.filter.Configure(float(_sampleRate), _renderControls[size_t(effect.cutoffControl)].value,
                                        _renderControls[size_t(effect.resonanceControl)].value);
                effect.filter.Process(buffer, n);
            }
            const float gain = DbToLinear(_renderControls[size_t(group.volumeControl)].value);
            float* target = group.parent >= 0 ? _groupBuffers.data() + size_t(group.parent) * kMaxBlockFrames * 2 : block;
            // Spreads a volume change over the block. From 1.0 to 0.5 in 100 frames the step is
            // -0.005, the last frame gets 0.505 and the next block starts at exactly 0.5.
            const float step = (gain - group.gain) / float(n);
            for (int i = 0; i < n; ++i) {
                const float g2 = group.gain + step * float(i);
                target[2 * i] += buffer[2 * i] * g2;
                target[2 * i + 1] += buffer[2 * i + 1] * g2;
            }
            group.gain = gain;
        }

        // Idle voices are skipped so that the zero position stored by thread_End stays in place.
        for (size_t i = 0; i < _renderVoices.size(); ++i)
            if (_renderVoices[i].state != VoiceState::Idle)
                _shared[i].position.store(_renderVoices[i].main.position, std::memory_order_relaxed);
        for (size_t i = 0; i < _renderControls.size(); ++i)
            _controlValues[i].store(_renderControls[i].value, std::memory_order_relaxed);

        blockStart += n;
        done += n;
        // Stored last, with release order: a reader that acquires this clock value also sees the
        // positions and control values of the block it counts.
        _mixedFrames.store(blockStart, std::memory_order_release);
    }
}

void MixerCore::thread_Apply(const Command& command, int64_t blockStart) {
    switch (command.type) {
        case CommandType::Params: {
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            // The gains are left alone here. thread_MixVoice ramps from the old ones to the new
            // targets over its next block, so a volume change does not jump.
            voice.params = command.params;
            // The clamp keeps the step positive, so playback moves forward even for a zero or
            // negative pitch, which becomes 1/256.
            voice.main.step = std::clamp(double(command.params.pitch), 1.0 / 256.0, 16.0);
            voice.main.loop = command.params.loop;
            break;
        }
        case CommandType::Play: {
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            // Must come before the fields are overwritten, since the tail copies the old clip,
            // position, group and gains from them.
            thread_Cut(voice);
            voice.generation = command.generation;
            voice.params = command.params;
            voice.main.clip = command.clip;
            voice.main.position = command.value;
            voice.main.step = std::clamp(double(command.params.pitch), 1.0 / 256.0, 16.0);
            voice.main.loop = command.params.loop;
            // INT64_MAX means no scheduled end. Resetting it keeps an end time set for the
            // previous play from cutting this one.
            voice.endFrame = INT64_MAX;
            voice.paused = false;
            _shared[size_t(command.index)].position.store(command.value, std::memory_order_relaxed);
            // With no clip the play ends at once, and its generation is still published as ended.
            if (!voice.main.clip) {
                thread_End(voice);
                break;
            }
            // If frame 1000 was asked for and the block starts at 1200, the feedback reports 200
            // frames late and the voice starts at 1200.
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
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            // The fade goes on reading the clip through the tail after thread_End has cleared the
            // main pointer, until tailRemaining reaches zero.
            thread_Cut(voice);
            thread_End(voice);
            break;
        }
        case CommandType::Pause:
            // Position and gains stay as they are, so unpausing carries on from the same frame.
            _renderVoices[size_t(command.index)].paused = true;
            break;
        case CommandType::UnPause: {
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            voice.paused = false;
            // A start time that passed during the pause moves to the present block.
            if (voice.state == VoiceState::Waiting && voice.startFrame < blockStart) voice.startFrame = blockStart;
            break;
        }
        case CommandType::EndTime: {
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            // The generation check drops an end time meant for an earlier play of the same voice.
            if (voice.generation == command.generation) voice.endFrame = command.frame;
            break;
        }
        case CommandType::Position: {
            RenderVoice& voice = _renderVoices[size_t(command.index)];
            if (voice.generation == command.generation && voice.state != VoiceState::Idle) {
                voice.main.position = command.value;
                _shared[size_t(command.index)].position.store(command.value, std::memory_order_relaxed);
            }
            break;
        }
        case CommandType::Control: {
            RenderControl& control = _renderControls[size_t(command.index)];
            // Setting a value directly also cancels a transition in progress, which would
            // otherwise overwrite it at the next block.
            control.value = float(command.value);
            control.moving = false;
            break;
        }
        case CommandType::Transition: {
            RenderControl& control = _renderControls[size_t(command.index)];
            control.to = float(command.value);
            // Here the frame field is a duration, not a clock time; zero or less means jump to the
            // target now.
            if (command.frame <= 0) {
                control.value = control.to;
                control.moving = false;
            } else {
                // Starts from the present value, so a new transition that interrupts one at 0.4
                // goes on from 0.4 without a jump.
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
    // A waiting or paused voice is not being heard, so it needs no fade. A voice has one tail, and
    // a new cut replaces a tail still fading.
    if (voice.state == VoiceState::Playing && !voice.paused && voice.main.clip) {
        voice.tail = voice.main;
        voice.tailGroup = voice.params.group;
        voice.tailGainL = voice.gainL;
        voice.tailGainR = voice.gainR;
        voice.tailRemaining = _declickFrames;
    }
    // This alone does not publish an end; callers go on to thread_End or set up a new play.
    voice.state = VoiceState::Idle;
}

void MixerCore::thread_End(RenderVoice& voice) {
    voice.state = VoiceState::Idle;
    voice.main.clip = nullptr;
    // The index comes from the address, so the voice passed in must be an element of
    // _renderVoices, never a copy.
    const size_t index = size_t(&voice - _renderVoices.data());
    _shared[index].position.store(0.0, std::memory_order_relaxed);
    // Stored after the position with release order, so whoever acquires the ended generation also
    // sees the position reset.
    _shared[index].endedGeneration.store(voice.generation, std::memory_order_release);
}

float* MixerCore::thread_GroupBuffer(int group, float* out) {
    // A group index out of range sends the voice straight to the output block, past all group
    // filters and volumes.
    if (group < 0 || group >= int(_groups.size())) return out;
    return _groupBuffers.data() + size_t(group) * kMaxBlockFrames * 2;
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
        // The floor avoids dividing zero by zero, and keeping far at or above near meets the
        // ordering std::clamp requires.
        const float near = std::max(params.minDistance, 1e-4f);
        const float far = std::max(params.maxDistance, near);
        // Inverse distance falloff: with near 2 and far 50, a source at 8 gets 0.25. Beyond 50 it
        // stays at 0.04 and does not fade to silence.
        const float attenuation = near / std::clamp(distance, near, far);
        float pan = 0.0f;
        // A source on top of the listener has no direction, so it stays centred and the division
        // by distance is avoided.
        if (distance > 1e-6f)
            pan = std::clamp((dx * _renderListenerRight.x + dy * _renderListenerRight.y + dz * _renderListenerRight.z) / distance,
                             -1.0f, 1.0f);
        // Constant power, scaled so that a centred source keeps unity gain on both sides.
        const float angle = (pan + 1.0f) * float(std::numbers::pi) * 0.25f;
        // With pan 1 the angle is a quarter turn, so the left gain falls to 0 and the right rises
        // to about 1.41 before attenuation.
        const float l3 = std::cos(angle) * std::numbers::sqrt2_v<float> * attenuation;
        const float r3 = std::sin(angle) * std::numbers::sqrt2_v<float> * attenuation;
        // Blends between unity gain and the spatial gain, so at blend 0.5 a spatial gain of 0.2
        // becomes 0.6.
        l = 1.0f + (l3 - 1.0f) * blend;
        r = 1.0f + (r3 - 1.0f) * blend;
    }
    left = volume * l;
    right = volume * r;
}

void MixerCore::thread_MixVoice(RenderVoice& voice, int64_t blockStart, int frames, float* out) {
    int offset = 0;
    bool fresh = false;
    if (voice.state == VoiceState::Waiting) {
        // The start lies in a later block, so the voice keeps waiting.
        if (voice.startFrame >= blockStart + frames) return;
        // Starts land on the exact frame: with the block at 4800 and the start at 4900, the first
        // 100 frames are left untouched.
        offset = int(std::max<int64_t>(0, voice.startFrame - blockStart));
        voice.state = VoiceState::Playing;
        fresh = true;
    }
    float targetL, targetR;
    thread_TargetGains(voice.params, targetL, targetR);
    // A new play takes its gains at once; ramping would begin from whatever the voice's last play
    // had left.
    if (fresh) {
        voice.gainL = targetL;
        voice.gainR = targetR;
    }
    // The end frame itself is not played. Clamping in 64 bits before the cast keeps a far-off end
    // from overflowing int.
    const int64_t untilEnd = voice.endFrame == INT64_MAX ? frames : voice.endFrame - blockStart;
    const int stop = int(std::clamp<int64_t>(untilEnd, 0, frames));
    // Catches an end at or before the first frame to play, and guarantees a count above zero for
    // the divisions below.
    if (stop <= offset) {
        thread_End(voice);
        return;
    }
    const int count = stop - offset;
    float* buffer = thread_GroupBuffer(voice.params.group, out) + 2 * offset;
    const int produced = ReadPlayback({&voice.main.clip, &voice.main.position, voice.main.step, voice.main.loop}, buffer,
                                      count, voice.gainL, (targetL - voice.gainL) / float(count), voice.gainR,
                                      (targetR - voice.gainR) / float(count));
    voice.gainL = targetL;
    voice.gainR = targetR;
    // Catches a clip whose last frame fell exactly on the end of the block. It ends now, not one
    // silent block later. The clip is read here because thread_End clears it.
    const bool ranOut = !voice.main.loop && voice.main.position >= double(voice.main.clip->samples());
    const bool endsHere = voice.endFrame != INT64_MAX && voice.endFrame <= blockStart + frames;
    if (produced < count || ranOut || endsHere) thread_End(voice);
}

void MixerCore::thread_MixTail(RenderVoice& voice, int frames, float* out) {
    const int count = std::min(frames, voice.tailRemaining);
    const float total = float(_declickFrames);
    // The fade is linear over _declickFrames. If that were 400, blocks of 100 frames would run
    // from 1.0 to 0.75, then to 0.5, and so on to zero.
    const float from = float(voice.tailRemaining) / total;
    const float to = float(voice.tailRemaining - count) / total;
    const float step = (to - from) / float(count);
    const int produced = ReadPlayback({&voice.tail.clip, &voice.tail.position, voice.tail.step, voice.tail.loop},
                                      thread_GroupBuffer(voice.tailGroup, out), count, voice.tailGainL * from,
                                      voice.tailGainL * step, voice.tailGainR * from, voice.tailGainR * step);
    voice.tailRemaining -= count;
    // A clip that runs out ends the fade early. Clearing the pointer lets go of the clip.
    if (produced < count || voice.tailRemaining <= 0) {
        voice.tailRemaining = 0;
        voice.tail.clip = nullptr;
    }
}

void MixerCore::thread_AdvanceControls(int64_t blockEnd) {
    for (RenderControl& control : _renderControls) {
        if (!control.moving) continue;
        // Progress is measured at the block's end: a transition of 1000 frames begun at 5000 is a
        // quarter done at 5250, so going from 0 to 8 it stands at 2.
        const double t = double(blockEnd - control.startFrame) / double(control.durationFrames);
        if (t >= 1.0) {
            // Lands on the exact target, even when the block runs past the end of the transition.
            control.value = control.to;
            control.moving = false;
        } else {
            control.value = control.from + (control.to - control.from) * float(t);
        }
    }
}

}  // namespace Engine
