/*
 * Turns a JSON patch description into a checked Patch, and a Patch with a pitch into samples.
 * ReadPatch reads the kind first, because it decides which keys are accepted and which fields are
 * filled. RenderNote divides by fields such as t60 and toneSweep without testing them, so it
 * depends on the ranges enforced during reading. It fills a buffer in one branch per kind, with
 * EnvelopeAt shaping the result, and then adds the click and applies the gain to the finished
 * buffer.
 */
#include "Patch.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace Synth {
namespace {

// Frequency in Hz of MIDI note 60 with A at 440. It is the neutral pitch: decay tracking, pitched
// drums and whooshes leave their written values unchanged here.
constexpr double kMiddleC = 261.6255653005986;

// Needs no return after the last test because Fail is [[noreturn]]. A new kind needs a name here
// and a case in both switches of ReadPatch and in RenderNote.
Patch::Kind ReadKind(const Node& node) {
    const std::string& k = node.Text();
    if (k == "additive") return Patch::Kind::Additive;
    if (k == "fm") return Patch::Kind::Fm;
    if (k == "pluck") return Patch::Kind::Pluck;
    if (k == "drum") return Patch::Kind::Drum;
    if (k == "whoosh") return Patch::Kind::Whoosh;
    if (k == "drone") return Patch::Kind::Drone;
    node.Fail("unknown kind \"" + k + "\" (additive, fm, pluck, drum, whoosh or drone)");
}

// The third number depends on the kind: [2, 0.5, 0.1] is a decay of 0.1 s for additive patches but
// a swell rate of 0.1 Hz for drones. A drone partial with no fourth number keeps depth 0, so its
// level stays steady.
std::vector<Partial> ReadPartials(const Node& list, bool drone) {
    std::vector<Partial> out;
    for (const Node& p : list.Elements()) {
        if (!p.IsArray() || p.Size() < 2 || p.Size() > (drone ? 4u : 3u))
            p.Fail(drone ? "a partial is [ratio, amp] or [ratio, amp, swellHz, swellDepth]" : "a partial is [ratio, amp] or [ratio, amp, tau]");
        Partial partial;
        partial.ratio = p.At(0).Number(0.01, 64.0);
        partial.amp = p.At(1).Number(0.0, 4.0);
        if (drone) {
            if (p.Size() > 2) partial.lfoRate = p.At(2).Number(0.0, 20.0);
            if (p.Size() > 3) partial.lfoDepth = p.At(3).Number(0.0, 1.0);
        } else if (p.Size() > 2) {
            partial.tau = p.At(2).Number(0.0, 60.0);
        }
        out.push_back(partial);
    }
    if (out.empty()) list.Fail("needs at least one partial");
    return out;
}

// Frequency multiplier at time t: the glide towards its target and the vibrato around it.
double PitchFactor(const Patch& p, double t) {
    double semis = 0.0;
    // The glide starts at the note's own pitch and moves linearly in semitones, then stays at its
    // target. With -12 semitones over 0.5 s, t = 0.25 gives -6, a factor of about 0.707. A time of
    // 0 applies the whole shift from the first sample.
    if (p.glideSemitones != 0.0) semis += p.glideTime > 0.0 ? p.glideSemitones * std::min(1.0, t / p.glideTime) : p.glideSemitones;
    if (p.vibratoCents != 0.0) semis += p.vibratoCents / 100.0 * std::sin(kTwoPi * p.vibratoRate * t);
    return semis == 0.0 ? 1.0 : std::pow(2.0, semis / 12.0);
}

// The attack rises linearly, then the level falls exponentially towards sustain. With sustain 0.2,
// one decay constant after the attack gives 0.2 + 0.8 * 0.368, about 0.49. A decay of 0 leaves the
// level at 1 whatever sustain says. Only the decay is stretched by decayScale; attack and release
// keep their written times.
double EnvelopeAt(const Envelope& e, double t, double hold, double decayScale) {
    double level = 1.0;
    if (t < e.attack)
        level = t / e.attack;
    else if (e.decay > 0.0)
        level = e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / (e.decay * decayScale));
    // The release multiplies whatever level the note has, so a note let go during its attack fades
    // from there without a jump. It reaches 0 at hold + release, and the lower bound on the
    // divisor rules out a division by zero.
    if (t > hold) level *= std::max(0.0, 1.0 - (t - hold) / std::max(e.release, 1e-4));
    return level;
}

// Rounds a frequency to whole cycles of the loop, so the waveform meets itself at the seam.
double LoopLocked(double hz, double loopSeconds) {
    if (loopSeconds <= 0.0) return hz;
    // Over an 8 s loop, 261.63 Hz makes 2093.04 cycles, which becomes 2093, or 261.625 Hz. The
    // minimum of one cycle matters for slow swells: 0.03 Hz would round to 0 cycles and stand
    // still, but becomes 0.125 Hz.
    return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

}  // namespace

Patch ReadPatch(const std::string& name, const Node& n) {
    Patch p;
    p.name = name;
    p.kind = ReadKind(n["kind"]);
    // These keys are valid for every kind. A key read further down must also be listed here or in
    // its kind's allow call, otherwise OnlyKeys rejects the patch before the value is read.
    std::vector<std::string> keys = {"kind", "attack", "decay", "sustain", "release", "length", "gain", "decayTrack", "glide",
                                     "vibrato", "click"};
    auto allow = [&](std::initializer_list<const char*> more) {
        for (const char* k : more) keys.push_back(k);
    };
    switch (p.kind) {
        case Patch::Kind::Additive: allow({"partials", "detune"}); break;
        case Patch::Kind::Drone: allow({"partials", "noise"}); break;
        case Patch::Kind::Fm: allow({"ratio", "modRatio", "index", "indexDecay", "indexSustain", "mod2"}); break;
        case Patch::Kind::Pluck: allow({"brightness", "t60"}); break;
        case Patch::Kind::Drum: allow({"tone", "noise", "pitched"}); break;
        case Patch::Kind::Whoosh: allow({"from", "to", "q"}); break;
    }
    n.OnlyKeys(keys);

    p.env.attack = n.NumberOr("attack", p.env.attack, 0.0001, 10.0);
    p.env.decay = n.NumberOr("decay", p.env.decay, 0.0, 60.0);
    // The fallback depends on the decay read just above, so the order matters: a patch that gives
    // a decay falls to silence, and one without holds full level.
    p.env.sustain = n.NumberOr("sustain", p.env.decay > 0.0 ? 0.0 : 1.0, 0.0, 1.0);
    p.env.release = n.NumberOr("release", p.env.release, 0.0001, 10.0);
    p.length = n.NumberOr("length", p.length, 0.01, 30.0);
    p.gainDb = n.NumberOr("gain", 0.0, -60.0, 24.0);
    p.decayTrack = n.NumberOr("decayTrack", 0.0, 0.0, 2.0);
    if (auto g = n.Optional("glide")) {
        g->OnlyKeys({"semitones", "time"});
        p.glideSemitones = (*g)["semitones"].Number(-48.0, 48.0);
        p.glideTime = g->NumberOr("time", 0.0, 0.0, 30.0);
    }
    if (auto v = n.Optional("vibrato")) {
        v->OnlyKeys({"rate", "cents"});
        p.vibratoRate = (*v)["rate"].Number(0.0, 30.0);
        p.vibratoCents = (*v)["cents"].Number(0.0, 200.0);
    }
    if (auto c = n.Optional("click")) {
        c->OnlyKeys({"amp", "decay", "lowpass"});
        p.clickAmp = (*c)["amp"].Number(0.0, 4.0);
        p.clickDecay = c->NumberOr("decay", p.clickDecay, 0.0001, 1.0);
        p.clickLowpass = c->NumberOr("lowpass", p.clickLowpass, 20.0, 24000.0);
    }

    switch (p.kind) {
        case Patch::Kind::Additive:
            p.partials = ReadPartials(n["partials"], false);
            // Stays 0 when absent, and then RenderNote adds no detuned copies.
            p.detuneCents = n.NumberOr("detune", 0.0, 0.0, 100.0);
            break;
        case Patch::Kind::Drone:
            p.partials = ReadPartials(n["partials"], true);
            if (auto z = n.Optional("noise")) {
                z->OnlyKeys({"amp", "highpass", "lowpass"});
                p.noiseAmp = (*z)["amp"].Number(0.0, 4.0);
                p.noiseHighpass = z->NumberOr("highpass", 20.0, 1.0, 24000.0);
                p.noiseLowpass = z->NumberOr("lowpass", 20000.0, 20.0, 24000.0);
            }
            break;
        case Patch::Kind::Fm:
            p.carrierRatio = n.NumberOr("ratio", 1.0, 0.01, 32.0);
            p.modRatio = n.NumberOr("modRatio", 1.0, 0.01, 32.0);
            p.index = n.NumberOr("index", 1.0, 0.0, 32.0);
            p.indexDecay = n.NumberOr("indexDecay", 0.0, 0.0, 60.0);
            // Same rule as the envelope's sustain: with an indexDecay the modulation dies away
            // completely unless told otherwise, and without one it stays at full depth.
            p.indexSustain = n.NumberOr("indexSustain", p.indexDecay > 0.0 ? 0.0 : 1.0, 0.0, 1.0);
            if (auto m = n.Optional("mod2")) {
                m->OnlyKeys({"ratio", "index", "decay"});
                p.mod2Ratio = (*m)["ratio"].Number(0.01, 32.0);
                p.mod2Index = (*m)["index"].Number(0.0, 32.0);
                p.mod2Decay = m->NumberOr("decay", 0.0, 0.0, 60.0);
            }
            break;
        case Patch::Kind::Pluck:
            p.brightness = n.NumberOr("brightness", p.brightness, 0.0, 1.0);
            p.t60 = n.NumberOr("t60", p.t60, 0.01, 30.0);
            break;
        case Patch::Kind::Drum:
            p.pitched = n.BoolOr("pitched", false);
            if (auto t = n.Optional("tone")) {
                t->OnlyKeys({"amp", "from", "to", "sweep", "decay"});
                // The amplitude falls back to 1 only inside a given "tone" object. Without the
                // object toneAmp keeps its 0 from Patch, which is how RenderNote knows to leave
                // the tone out. The noise below works the same way.
                p.toneAmp = t->NumberOr("amp", 1.0, 0.0, 4.0);
                p.toneFrom = (*t)["from"].Number(10.0, 20000.0);
                // Must follow the read of "from": with no "to" the tone stays at its starting
                // frequency.
                p.toneTo = t->NumberOr("to", p.toneFrom, 10.0, 20000.0);
                p.toneSweep = t->NumberOr("sweep", p.toneSweep, 0.0001, 10.0);
                p.toneDecay = t->NumberOr("decay", p.toneDecay, 0.0001, 30.0);
            }
            if (auto z = n.Optional("noise")) {
                z->OnlyKeys({"amp", "decay", "highpass", "lowpass", "bursts", "spacing"});
                p.noiseAmp = z->NumberOr("amp", 1.0, 0.0, 4.0);
                p.noiseDecay = z->NumberOr("decay", p.noiseDecay, 0.0001, 30.0);
                p.noiseHighpass = z->NumberOr("highpass", p.noiseHighpass, 1.0, 24000.0);
                p.noiseLowpass = z->NumberOr("lowpass", p.noiseLowpass, 20.0, 24000.0);
                p.noiseBursts = z->IntOr("bursts", 1, 1, 16);
                p.noiseSpacing = z->NumberOr("spacing", 0.0, 0.0, 1.0);
            }
            // Tests amplitudes rather than keys, so a drum whose tone and noise are both given
            // with amp 0 is refused too.
            if (p.toneAmp == 0.0 && p.noiseAmp == 0.0) n.Fail("a drum needs a \"tone\" or a \"noise\"");
            break;
        case Patch::Kind::Whoosh:
            p.sweepFrom = n.NumberOr("from", p.sweepFrom, 20.0, 20000.0);
            p.sweepTo = n.NumberOr("to", p.sweepTo, 20.0, 20000.0);
            p.sweepQ = n.NumberOr("q", p.sweepQ, 0.1, 40.0);
            break;
    }
    return p;
}

std::vector<double> RenderNote(const Patch& p, double midiPitch, double holdSeconds, uint64_t seed, int rate, double loopSeconds) {
    const double f0 = LoopLocked(MidiToHz(midiPitch), loopSeconds);
    // With the default length 1 and release 0.05 the hold is 0.95 s. If the release is longer than
    // the length, the hold is 0 and the note lasts as long as its release.
    const double hold = holdSeconds >= 0.0 ? holdSeconds : std::max(0.0, p.length - p.env.release);
    // At least one frame, so the buffer is never empty and the pluck's mean and the whoosh's total
    // never divide by zero.
    const size_t frames = std::max<size_t>(1, size_t(std::ceil((hold + p.env.release) * rate)));
    // With decayTrack 1, a note an octave above middle C gets 2^-1 = 0.5, so its decays take half
    // the time; an octave below they take twice as long.
    const double decayScale = p.decayTrack > 0.0 ? std::pow(f0 / kMiddleC, -p.decayTrack) : 1.0;
    const double dt = 1.0 / rate;
    // Highest frequency let through, a little under half the sample rate: 21600 Hz at 48000.
    // Anything above half the rate would fold back as a false lower tone.
    const double nyquistGuard = 0.45 * rate;
    std::vector<double> out(frames, 0.0);
    Noise noise(seed);

    switch (p.kind) {
        case Patch::Kind::Additive: {
            struct Voice {
                double ratio, amp, fall;
            };
            std::vector<Voice> voices;
            // Cents to a frequency ratio: 10 cents give about 1.0058, so a 440 Hz partial gets
            // half-amplitude copies near 442.5 and 437.5 Hz that beat against it.
            const double spread = std::pow(2.0, p.detuneCents / 1200.0);
            for (const Partial& part : p.partials) {
                // Decay as a factor per sample, so the loop multiplies once instead of calling exp
                // for every voice. A tau of 0 gives 1, no decay.
                const double fall = part.tau > 0.0 ? std::exp(-dt / (part.tau * decayScale)) : 1.0;
                voices.push_back({part.ratio, part.amp, fall});
                if (p.detuneCents > 0.0) {
                    voices.push_back({part.ratio * spread, part.amp * 0.5, fall});
                    voices.push_back({part.ratio / spread, part.amp * 0.5, fall});
                }
            }
            // Highest pitch factor the note can reach. A downward glide counts as 0 because it
            // starts at the written pitch. A glide of 12 semitones with 100 cents of vibrato gives
            // 2^(13/12), about 2.12, so at 48000 Hz voices above roughly 10190 Hz are dropped for
            // the whole note rather than cut midway.
            const double maxFactor = std::pow(2.0, (std::max(0.0, p.glideSemitones) + p.vibratoCents / 100.0) / 12.0);
            std::erase_if(voices, [&](const Voice& v) { return v.ratio * f0 * maxFactor > nyquistGuard; });
            // Filled after the erase so that level[i] and voices[i] refer to the same voice.
            std::vector<double> level(voices.size());
            for (size_t i = 0; i < voices.size(); ++i) level[i] = voices[i].amp;
            double phase = 0.0;
            for (size_t n = 0; n < frames; ++n) {
                const double t = double(n) * dt;
                double s = 0.0;
                for (size_t i = 0; i < voices.size(); ++i) {
                    s += level[i] * std::sin(voices[i].ratio * phase);
                    level[i] *= voices[i].fall;
                }
                out[n] = s * EnvelopeAt(p.env, t, hold, decayScale);
                // The phase is summed step by step because the pitch may change; multiplying the
                // current frequency by t would bend the pitch wrongly during a glide. All voices
                // share this phase, so their ratios hold through glide and vibrato.
                phase += kTwoPi * f0 * PitchFactor(p, t) * dt;
            }
            break;
        }
        case Patch::Kind::Drone: {
            struct Voice {
                double hz, amp, lfoHz, depth, phase, lfoPhase;
            };
            std::vector<Voice> voices;
            for (const Partial& part : p.partials) {
                // Each partial is locked by itself, since a fractional ratio times the locked f0
                // need not make whole cycles.
                const double hz = LoopLocked(f0 * part.ratio, loopSeconds);
                if (hz > nyquistGuard) continue;
                const double lfo = part.lfoRate > 0.0 ? LoopLocked(part.lfoRate, loopSeconds) : 0.0;
                // Two noise draws, mapping -1..1 to 0..2 pi, give each partial its own start for
                // tone and swell, so they don't all peak together. Braces evaluate left to right,
                // so the order of draws is fixed; changing it changes the sound for a given seed.
                voices.push_back({hz, part.amp, lfo, part.lfoDepth, (noise.Next() + 1.0) * std::numbers::pi,
                                  (noise.Next() + 1.0) * std::numbers::pi});
            }
            OnePole high(p.noiseHighpass, rate), low1(p.noiseLowpass, rate), low2(p.noiseLowpass, rate);
            for (size_t n = 0; n < frames; ++n) {
                const double t = double(n) * dt;
                double s = 0.0;
                for (const Voice& v : voices) {
                    // The swell moves between 1 and 1 - depth: a depth of 0.6 dips to 0.4 and
                    // never raises the partial above its amp.
                    const double swell = 1.0 - v.depth * 0.5 * (1.0 - std::cos(kTwoPi * v.lfoHz * t + v.lfoPhase));
                    // Frequencies are constant here, so the phase comes straight from t and
                    // gathers no rounding error over a long loop.
                    s += v.amp * swell * std::sin(kTwoPi * v.hz * t + v.phase);
                }
                if (p.noiseAmp > 0.0) s += p.noiseAmp * low2.Low(low1.Low(high.High(noise.Next())));
                out[n] = s * EnvelopeAt(p.env, t, hold, decayScale);
            }
            break;
        }
        case Patch::Kind::Fm: {
            double phase = 0.0;
            const double indexFall = p.indexDecay > 0.0 ? std::exp(-dt / (p.indexDecay * decayScale)) : 1.0;
            const double index2Fall = p.mod2Decay > 0.0 ? std::exp(-dt / (p.mod2Decay * decayScale)) : 1.0;
            double indexMove = 1.0, index2 = p.mod2Index;
            for (size_t n = 0; n < frames; ++n) {
                const double t = double(n) * dt;
                // Moves from index towards index * indexSustain: an index of 4 with sustain 0.25
                // starts at 4 and settles at 1, so the tone begins bright and mellows.
                const double index = p.index * (p.indexSustain + (1.0 - p.indexSustain) * indexMove);
                double arg = p.carrierRatio * phase + index * std::sin(p.modRatio * phase);
                // The second modulator is added beside the first, not fed through it. It has no
                // sustain, so with a decay it fades out entirely.
                if (p.mod2Index > 0.0) arg += index2 * std::sin(p.mod2Ratio * phase);
                out[n] = std::sin(arg) * EnvelopeAt(p.env, t, hold, decayScale);
                indexMove *= indexFall;
                index2 *= index2Fall;
                phase += kTwoPi * f0 * PitchFactor(p, t) * dt;
            }
            break;
        }
        case Patch::Kind::Pluck: {
            // Karplus-Strong on the note's own output: each sample is the averaged sample one period
            // back (read between samples for exact tuning), scaled so the string falls 60 dB in t60.
            const double delay = std::max(2.0, double(rate) / f0 - 0.5);
            const size_t excite = size_t(std::ceil(delay)) + 1;
            // Loss per period: t60 * f0 periods multiply up to 10^-3, which is -60 dB.
            const double loss = std::pow(10.0, -3.0 / (p.t60 * decayScale * f0));
            OnePole colour(200.0 + 12000.0 * p.brightness * p.brightness, rate);
            std::vector<double> burst(std::min(excite, frames));
            double mean = 0.0;
            for (double& b : burst) mean += (b = colour.Low(noise.Next()));
            // The mean is subtracted from the burst because averaging leaves a constant offset
            // untouched, so it would linger in the string and shift the waveform.
            mean /= double(burst.size());
            auto read = [&](double pos) {
                if (pos < 0.0) return 0.0;
                const size_t i = size_t(pos);
                const double frac = pos - double(i);
                return out[i] + (i + 1 < frames ? (out[i + 1] - out[i]) * frac : 0.0);
            };
            for (size_t n = 0; n < frames; ++n) {
                if (n < burst.size()) {
                    out[n] = burst[n] - mean;
                    continue;
                }
                const double back = double(n) - delay;
                out[n] = loss * 0.5 * (read(back) + read(back - 1.0));
            }
            // Runs after the string is complete. Shaping inside the loop would feed the envelope
            // back through the delay and apply it again each period.
            for (size_t n = 0; n < frames; ++n) out[n] *= EnvelopeAt(p.env, double(n) * dt, hold, decayScale);
            break;
        }
        case Patch::Kind::Drum: {
            const double scale = p.pitched ? f0 / kMiddleC : 1.0;
            OnePole high(p.noiseHighpass, rate), low1(p.noiseLowpass, rate), low2(p.noiseLowpass, rate);
            double phase = 0.0;
            for (size_t n = 0; n < frames; ++n) {
                const double t = double(n) * dt;
                double s = 0.0;
                if (p.toneAmp > 0.0) {
                    // The sweep falls exponentially: from 100 to 50 Hz with sweep 0.05, it is at
                    // about 68 Hz after 0.05 s.
                    const double hz = (p.toneTo + (p.toneFrom - p.toneTo) * std::exp(-t / p.toneSweep)) * scale;
                    s += p.toneAmp * std::exp(-t / (p.toneDecay * decayScale)) * std::sin(phase);
                    phase += kTwoPi * std::min(hz, nyquistGuard) * dt;
                }
                if (p.noiseAmp > 0.0) {
                    double burst = 0.0;
                    for (int k = 0; k < p.noiseBursts; ++k) {
                        // Each burst is a fresh decay added to the tails of the earlier ones: 3
                        // bursts spaced 0.01 s start at 0, 0.01 and 0.02 s, like a clap. All of
                        // them share one noise stream and one set of filters.
                        const double start = k * p.noiseSpacing;
                        if (t >= start) burst += std::exp(-(t - start) / p.noiseDecay);
                    }
                    s += p.noiseAmp * burst * low2.Low(low1.Low(high.High(noise.Next())));
                }
                out[n] = s * EnvelopeAt(p.env, t, hold, decayScale);
            }
            break;
        }
        case Patch::Kind::Whoosh: {
            StateVariable band;
            const double total = double(frames) * dt;
            for (size_t n = 0; n < frames; ++n) {
                const double t = double(n) * dt;
                // Moves by equal ratios in equal times, which sounds even: from 400 to 4000 Hz the
                // halfway point is about 1265 Hz, not 2200. The filter is set again for each
                // sample but keeps its state.
                band.Set(p.sweepFrom * std::pow(p.sweepTo / p.sweepFrom, t / total) * PitchFactor(p, t) * f0 / kMiddleC,
                         p.sweepQ, rate);
                out[n] = band.Process(noise.Next()).band * EnvelopeAt(p.env, t, hold, decayScale);
            }
            break;
        }
    }

    if (p.clickAmp > 0.0) {
        // A separate generator, so adding or removing a click leaves the noise in the note's body
        // as it was.
        Noise tick(seed ^ 0xC11C4ull);
        OnePole low(p.clickLowpass, rate);
        // Stops after eight decay constants, where the level is about 0.0003 of its start, or at
        // the end of the note. The envelope has already been applied, so a slow attack does not
        // soften the click.
        const size_t n = std::min(frames, size_t(p.clickDecay * 8.0 * rate) + 1);
        for (size_t i = 0; i < n; ++i) out[i] += p.clickAmp * std::exp(-double(i) * dt / p.clickDecay) * low.Low(tick.Next());
    }
    const double gain = DbToGain(p.gainDb);
    if (gain != 1.0)
        for (double& s : out) s *= gain;
    return out;
}

}  // namespace Synth
