// Writing the pack: every sample file, then the data assets that name them. Each job writes only
// its own files and seeds its noise from names, so the thread count cannot change a byte.
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <thread>

#include "Mix.h"
#include "Pack.h"

namespace Synth {

namespace Paths {
std::string Instrument(const std::string& name) { return "audio/instruments/" + name + ".asset.json"; }
// The index is padded to at least two digits so that names sort in note order: semitone 7 becomes
// 07.wav and 12 becomes 12.wav. ReadInstruments allows at most 96 notes, so the number is at most
// 95 and fits the buffer.
std::string InstrumentSample(const std::string& name, int semitone) {
    char index[8];
    std::snprintf(index, sizeof index, "%02d", semitone);
    return "audio/samples/instruments/" + name + "/" + index + ".wav";
}
std::string Pad(const std::string& kit, const std::string& pad) { return "audio/instruments/kits/" + kit + pad + ".asset.json"; }
std::string PadSample(const std::string& kit, const std::string& pad) { return "audio/samples/kits/" + kit + "/" + pad + ".wav"; }
std::string Loop(const std::string& planet, const std::string& which) { return "audio/loops/" + planet + which + ".asset.json"; }
std::string LoopSample(const std::string& planet, const std::string& which) { return "audio/samples/loops/" + planet + which + ".wav"; }
std::string Sound(const std::string& name) { return "audio/sounds/" + name + ".asset.json"; }
std::string SoundSample(const std::string& name) { return "audio/samples/sounds/" + name + ".wav"; }
std::string Cue(const std::string& name) { return "audio/cues/" + name + ".asset.json"; }
// The index is the event's place in its cue, so inserting an event renames the assets of those
// after it.
std::string CueEvent(const std::string& cue, size_t index) { return "audio/cues/events/" + cue + "." + std::to_string(index) + ".asset.json"; }
std::string Jam(const std::string& name) { return "jam/" + name + ".asset.json"; }
}  // namespace Paths

namespace {

using Json = nlohmann::ordered_json;

// Shared by whole instruments and single pads. The position of a clip in the list is the note
// number it stands for, so callers must pass clips in semitone order. The ordered JSON type keeps
// the fields as written here, which makes their order part of the output.
Json InstrumentAsset(const std::string& name, std::vector<std::string> clips, double stopDuration, bool scaleNotes, int type) {
    return Json{{"type", "Zephyn.AudioSystem.InstrumentObject"},
                {"name", name},
                {"displayName", name},
                {"audioClips", std::move(clips)},
                {"stopDuration", stopDuration},
                {"scaleNotes", scaleNotes},
                {"selectRandomClip", false},
                {"instrumentType", type}};
}

// Renders one sample per semitone upwards from basePitch and then writes the asset that lists
// them. With basePitch 48 and 25 notes, the pitches are 48 to 72 and the files 00 to 24.
void WriteInstrument(const Pack& pack, const Instrument& in, Output& out) {
    std::vector<std::string> clips;
    for (int i = 0; i < in.notes; ++i) {
        // The hold of -1 is the value a sound's layer also gets when its source names no hold. The
        // seed text joins name and index, so every note has noise of its own and adding notes at
        // the top leaves the lower ones as they were.
        std::vector<double> s = RenderNote(*in.patch, in.basePitch + i, -1.0, HashText(in.name + "/" + std::to_string(i)), pack.rate);
        // The tail is cut first, so the loudness is set on the samples that will be stored.
        TrimTail(s, pack.rate);
        NormalizeLoudness(s, pack.rate, in.loudnessDb, in.peakDb);
        clips.push_back(Paths::InstrumentSample(in.name, i));
        out.WriteWav(clips.back(), s, pack.rate);
    }
    out.WriteJson(Paths::Instrument(in.name), InstrumentAsset(in.name, clips, in.stopDuration, in.scaleNotes, in.type));
}

// Treats each pad as a one-sample instrument with its own pitch and level. The seed uses the pad's
// name and not its position, so reordering the pads of a kit does not alter their sound.
void WriteKit(const Pack& pack, const Kit& kit, Output& out) {
    for (const Pad& pad : kit.pads) {
        std::vector<double> s = RenderNote(*pad.patch, pad.pitch, -1.0, HashText(kit.name + "/" + pad.name), pack.rate);
        TrimTail(s, pack.rate);
        NormalizeLoudness(s, pack.rate, pad.loudnessDb, pad.peakDb);
        const std::string clip = Paths::PadSample(kit.name, pad.name);
        out.WriteWav(clip, s, pack.rate);
        // A pad plays note 0 of its own instrument: kept out of the conductor, it is always this sample.
        out.WriteJson(Paths::Pad(kit.name, pad.name), InstrumentAsset(kit.name + pad.name, {clip}, 0.1, false, 0));
    }
}

// Works in two passes, because the shared gain is known only after all three loops have been
// rendered and their highest peak found. This is why the renders are held in memory together.
void WritePlanetLoops(const Pack& pack, const Planet& p, Output& out) {
    const std::pair<const char*, const Music*> loops[] = {{"IntroBeat", &p.introBeat}, {"InProgress", &p.inProgress}, {"Completed", &p.completed}};
    std::vector<std::vector<double>> renders;
    double peak = 0.0;
    for (const auto& [which, music] : loops) {
        // Rendered as loops, unlike a planet's signature, which goes through RenderSound. The
        // loop's name is part of the seed text, so the three do not share one seed.
        renders.push_back(RenderMusic(*music, pack.rate, true, HashText(p.name + which)));
        peak = std::max(peak, Peak(renders.back()));
    }
    // One gain for the planet's three loops keeps each part as loud in all of them.
    const double gain = peak > 0.0 ? DbToGain(-3.0) / peak : 1.0;
    // The loudest loop ends with its peak at -3 dB and the others stay below it in proportion.
    // With peaks of 0.4, 0.8 and 1.0, the gain is about 0.71 and the peaks become about 0.28, 0.57
    // and 0.71. If all three are silent the gain is 1, which avoids dividing by zero.
    for (size_t i = 0; i < renders.size(); ++i) {
        Scale(renders[i], gain);
        const std::string clip = Paths::LoopSample(p.name, loops[i].first);
        out.WriteWav(clip, renders[i], pack.rate);
        // The tempo and the length in bars must describe the samples just written; both come from
        // the planet data that the render used.
        out.WriteJson(Paths::Loop(p.name, loops[i].first), Json{{"type", "Zephyn.AudioSystem.AudioLoopObject"},
                                                                 {"name", p.name + loops[i].first},
                                                                 {"audioClips", {clip}},
                                                                 {"tempo", p.tempo},
                                                                 {"loopLength", loops[i].second->bars},
                                                                 {"volume", p.loopVolume}});
    }
}

// Builds a sound in one of two ways, from music or from layers of single notes, and finishes both
// alike. A sound loops if it has a loop length in seconds or if its music is marked as looping; a
// signature is music without that mark set by the reader.
std::vector<double> RenderSound(const Pack& pack, const Sound& s) {
    const bool loop = s.loopSeconds > 0.0 || s.musicLoops;
    std::vector<double> mix;
    if (s.music) {
        mix = RenderMusic(*s.music, pack.rate, loop, HashText(s.name));
    } else {
        // A loop is rendered past its end and the overhang folded over its start.
        const double overhang = std::min(0.5, s.loopSeconds / 4.0);
        // The overhang is a quarter of the loop, but at most half a second: a loop of 1 second
        // gets 0.25, one of 4 seconds gets 0.5.
        for (size_t li = 0; li < s.layers.size(); ++li) {
            const Layer& layer = s.layers[li];
            for (size_t ni = 0; ni < layer.notes.size(); ++ni) {
                const Layer::Note& note = layer.notes[ni];
                // In a loop the layer's own hold is not used. Each note is held to the same end,
                // loop length plus overhang: in a loop of 4 seconds, a note at 1.0 is held for 3.5
                // and so ends at 4.5.
                const double hold = loop ? s.loopSeconds + overhang - note.at : layer.hold;
                // Layer and note positions are part of the seed, so two layers with the same patch
                // get separate noise. Reordering layers or notes therefore changes the rendered
                // samples.
                const uint64_t seed = HashText(s.name + "/" + std::to_string(li) + "/" + std::to_string(ni));
                std::vector<double> n = RenderNote(*layer.patch, note.pitch, hold, seed, pack.rate, loop ? s.loopSeconds : 0.0);
                const size_t at = size_t(std::llround(note.at * pack.rate));
                // Notes may come in any order and end at different times, so the mix only ever
                // grows, with silence in the new part, until the current note fits.
                if (mix.size() < at + n.size()) mix.resize(at + n.size(), 0.0);
                // Gains in dB are added before the conversion: a layer at -6 with a note at +2
                // plays at -4 dB.
                AddAt(mix, n, at, DbToGain(layer.gainDb + note.gainDb));
            }
        }
        if (loop) SeamLoop(mix, size_t(std::llround(s.loopSeconds * pack.rate)));
    }
    // Trimming a loop would change its length and break the repeat, so only one-shots are trimmed.
    // The peak is set last, after notes have been summed and the seam made, since both can change
    // it.
    if (!loop) TrimTail(mix, pack.rate);
    Normalize(mix, s.peakDb);
    return mix;
}

void WriteSound(const Pack& pack, const Sound& s, Output& out) {
    const std::string clip = Paths::SoundSample(s.name);
    out.WriteWav(clip, RenderSound(pack, s), pack.rate);
    // The volume is fixed at 1.0 because the level is already in the samples through peakDb; cue
    // events bring a volume of their own.
    out.WriteJson(Paths::Sound(s.name),
                  Json{{"type", "Zephyn.AudioSystem.AudioSoundObject"}, {"name", s.name}, {"audioClips", {clip}}, {"volume", 1.0}});
}

// Writes each event as a separate asset and then the cue, which refers to them by path in
// playing-list order. Targets are not checked here, as ReadSounds has refused unknown sounds and
// snapshots.
void WriteCue(const Pack& pack, const Cue& cue, Output& out) {
    std::vector<std::string> events;
    for (size_t i = 0; i < cue.events.size(); ++i) {
        const CueEvent& e = cue.events[i];
        Json j;
        const std::string name = cue.name + "." + std::to_string(i);
        if (e.kind == CueEvent::Kind::Snapshot) {
            // A snapshot has no file of its own, so it is addressed as a part inside the mixer's
            // asset path.
            j = Json{{"type", "Zephyn.AudioSystem.AudioEventTypes.AudioTriggerSnapshotEvent"},
                     {"name", name},
                     {"snapshot", pack.mixer + "#snapshot:" + e.target},
                     {"fadeDuration", e.fade}};
        } else if (e.kind == CueEvent::Kind::OneShot) {
            j = Json{{"type", "Zephyn.AudioSystem.AudioEventTypes.AudioPlayOneShotEvent"},
                     {"name", name},
                     {"audioSoundObject", Paths::Sound(e.target)},
                     {"volume", e.volume},
                     {"delay", e.delay},
                     {"playOnlyOneAtTheTime", e.onlyOne}};
        } else {
            j = Json{{"type", "Zephyn.AudioSystem.AudioEventTypes.AudioPlayLoopEvent"},
                     {"name", name},
                     {"audioSoundObject", Paths::Sound(e.target)},
                     {"volume", e.volume},
                     {"delay", e.delay},
                     {"fadeInDuration", e.fadeIn},
                     {"fadeOutDuration", e.fadeOut},
                     {"randomStartPoint", e.randomStart}};
        }
        events.push_back(Paths::CueEvent(cue.name, i));
        out.WriteJson(events.back(), j);
    }
    out.WriteJson(Paths::Cue(cue.name), Json{{"type", "Zephyn.AudioSystem.AudioEventTrigger"}, {"name", cue.name}, {"playEvents", events}});
}

const char* JamType(Jam::Kind kind) {
    switch (kind) {
        case Jam::Kind::Chromatic: return "Zephyn.JamMode.JamModeObjectChromatic";
        case Jam::Kind::Percussion: return "Zephyn.JamMode.JamModeObjectPercussion";
        case Jam::Kind::String: return "Zephyn.JamMode.JamModeObjectString";
        case Jam::Kind::Effect: return "Zephyn.JamMode.JamModeObjectEffect";
    }
    // Not reached for a jam from ReadJam, which sets one of the four kinds or fails.
    return "";
}

void WriteJam(const Pack& pack, const Jam& jam, Output& out) {
    // The fields every kind shares, in the class's order; texts are looked up by the instrument's name.
    Json j{{"type", JamType(jam.kind)},
           {"name", jam.name},
           {"unlockPlanetID", jam.unlockPlanetID},
           {"jamObjectName", jam.name},
           {"localizedName", Json{{"table", "JamInstruments"}, {"entry", jam.name}}},
           {"description", jam.description},
           {"localizedDescription", Json{{"table", "JamInstruments"}, {"entry", jam.name + "Description"}}},
           {"quantization", jam.quantization},
           {"loopLength", jam.loopLength},
           {"volumeRange", Json::array({jam.volumeMin, jam.volumeMax})}};
    // The fields of the kind are added after the shared ones, and the ordered JSON keeps them
    // there. Chromatic and string jams both hold their degrees in jam.notes and differ only in the
    // key they are written under.
    switch (jam.kind) {
        case Jam::Kind::Chromatic:
            j["instrumentObject"] = Paths::Instrument(jam.instrument);
            j["notes"] = jam.notes;
            break;
        case Jam::Kind::String:
            j["instrumentObject"] = Paths::Instrument(jam.instrument);
            j["stringIndexes"] = jam.notes;
            break;
        case Jam::Kind::Percussion: {
            std::vector<std::string> pads;
            // The pads keep the kit's order. ReadJam has already looked the kit up, so at() finds
            // it; a jam built in another way would throw here.
            for (const Pad& pad : pack.kits.at(jam.kit).pads) pads.push_back(Paths::Pad(jam.kit, pad.name));
            j["instrumentObjects"] = pads;
            break;
        }
        case Jam::Kind::Effect: {
            Json presets = Json::array();
            // Every preset is wrapped in an object, with its values in the same order as the
            // parameter names.
            for (const auto& p : jam.presets) presets.push_back(Json{{"effectValues", p}});
            j["effectParameterNames"] = jam.parameters;
            j["effectParameterRestValues"] = jam.rests;
            j["effectPresetSettings"] = presets;
            break;
        }
    }
    out.WriteJson(Paths::Jam(jam.name), j);
}

// Runs every job once on the given number of threads, the calling thread included, and returns or
// throws only after all have ended. A failed job does not stop the others.
void RunJobs(std::vector<std::function<void()>>& jobs, int threads) {
    std::atomic<size_t> next{0};
    std::vector<std::exception_ptr> errors(jobs.size());
    auto worker = [&] {
        // fetch_add hands each index to exactly one thread. A thread stops when it draws an index
        // past the end, so the counter may finish above the number of jobs.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            try {
                jobs[i]();
            } catch (...) {
                // An exception leaving a thread would end the program, so it is kept for later.
                // Each job has its own slot and no lock is needed.
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the caller works too: with 4 threads, 3 are started, and with 1
    // none.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The errors may be read only after the joins. The one rethrown is the first in job order, not
    // in time, so the reported error does not depend on scheduling; later ones are dropped.
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace

// Queues the rendering work as jobs, then writes the assets that need no audio. The jobs hold
// pointers into the pack, so it must stay alive and unchanged until RunJobs returns. They also
// share the output, whose write calls are made from several threads at once.
void Generate(const Pack& pack, Output& out, int threads) {
    std::vector<std::function<void()>> jobs;
    // The address of the map's element is captured by value, because the loop's own variables are
    // gone by the time the job runs.
    for (const auto& [name, in] : pack.instruments) jobs.push_back([&, p = &in] { WriteInstrument(pack, *p, out); });
    for (const auto& [name, kit] : pack.kits) jobs.push_back([&, k = &kit] { WriteKit(pack, *k, out); });
    for (const Planet& p : pack.planets) jobs.push_back([&, planet = &p] { WritePlanetLoops(pack, *planet, out); });
    for (const auto& [name, s] : pack.sounds) jobs.push_back([&, sound = &s] { WriteSound(pack, *sound, out); });
    RunJobs(jobs, std::max(1, threads));
    // Cues and jams are only small JSON files, so they are written here in turn. An exception from
    // a job or from these writes skips Finish, which is therefore reached only when everything has
    // been written.
    for (const auto& [name, cue] : pack.cues) WriteCue(pack, cue, out);
    for (const Planet& p : pack.planets) WriteJam(pack, p.jam, out);
    out.Finish();
}

}  // namespace Synth
