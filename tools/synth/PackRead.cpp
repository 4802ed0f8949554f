// Reading and checking the pack's sources. Whatever a player could hear go wrong (a note beyond an
// instrument's samples, a jam instrument its gamepad layout cannot play, a cue naming a missing
// sound or snapshot) is refused here, before anything is written.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "Pack.h"

namespace Synth {
namespace {

// Relative to the content folder; Reader uses it both for the real path and for the name shown in
// messages.
const char* const kSources = "audio/sources/";

// Keys of the sources' name tables become asset and file names.
void CheckKeyName(const std::string& name, const Node& where) {
    // The empty check must come before name[0] is read. The casts to unsigned char are needed
    // because the character functions are undefined for negative values, which bytes above 127 can
    // be. Kick_2 passes, while 2Kick and Kick-2 do not.
    const bool ok = !name.empty() && name.size() <= 64 && std::isalpha((unsigned char)name[0]) &&
                    std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!ok) where.Fail("\"" + name + "\" is not a name (letters, digits and _, starting with a letter)");
}

// Keeps the real folder apart from the name shown to the user, so messages give a short path such
// as Content/audio/sources/music.json wherever the folder lies.
struct Reader {
    std::filesystem::path root;
    std::string shownRoot;  // how file names appear in messages
    Document Open(const std::string& name) const {
        return Document(root / kSources / name, shownRoot + "/" + kSources + name);
    }
};

// Loads from the mixer only what later checks need: what each exposed parameter drives, for the
// effect jams, and the snapshot names, for the cues. It must therefore run before ReadMusic and
// ReadSounds.
void ReadMixer(Pack& pack, const Reader& r, const Node& pathNode) {
    pack.mixer = ContentPath(pathNode, ".mixer.json");
    // Tested before opening, so that the message points at the setting that names the mixer.
    if (!std::filesystem::is_regular_file(r.root / pack.mixer)) pathNode.Fail("no mixer \"" + pack.mixer + "\" in the content folder");
    Document mixer(r.root / pack.mixer, r.shownRoot + "/" + pack.mixer);
    const Node root = mixer.Root();
    if (auto params = root.Optional("parameters"))
        for (const Node& p : params->Elements()) {
            // A parameter without a target counts as a volume, which gives its values the decibel
            // range in ReadJam.
            const auto target = p.Optional("target");
            pack.mixerParameterTargets[p["name"].Text()] = target ? target->Text() : "volume";
        }
    if (auto snaps = root.Optional("snapshots"))
        for (const Node& s : snaps->Elements()) pack.mixerSnapshots.insert(s["name"].Text());
}

// Reads instruments and then kits. Both point at patches instead of copying them, so the patches
// must have been read before.
void ReadInstruments(Pack& pack, const Reader& r) {
    Document doc = r.Open("instruments.json");
    const Node root = doc.Root();
    root.OnlyKeys({"instruments", "kits"});
    // Returns the address of the entry inside pack.patches, so entries must not be removed or
    // moved while instruments, pads or layers refer to them. The code relies on Fail not
    // returning, as the iterator is used right after it.
    auto patchOf = [&](const Node& n) {
        auto it = pack.patches.find(n.Text());
        if (it == pack.patches.end()) n.Fail("no patch \"" + n.Text() + "\"");
        return &it->second;
    };
    for (auto& [name, n] : root["instruments"].Members()) {
        n.OnlyKeys({"patch", "basePitch", "notes", "stopDuration", "scaleNotes", "type", "loudness"});
        Instrument in;
        CheckKeyName(name, n);
        in.name = name;
        in.patch = patchOf(n["patch"]);
        in.basePitch = n["basePitch"].Int(12, 115);
        in.notes = n["notes"].Int(1, 96);
        // The top sample is basePitch + notes - 1. From pitch 60, 68 notes end at 127 and are
        // accepted; 69 would end at 128. The two ranges above cannot rule this out by themselves.
        if (in.basePitch + in.notes - 1 > 127) n["notes"].Fail("the top sample would be above MIDI pitch 127");
        in.stopDuration = n.NumberOr("stopDuration", 0.1, 0.0, 10.0);
        in.scaleNotes = n.BoolOr("scaleNotes", true);
        // The type is optional and falls back to OneShotShort. The names become the numbers 0, 1
        // and 2 that the instrument asset stores, so these must keep matching what reads it.
        const std::string type = n.Optional("type") ? n["type"].Text() : "OneShotShort";
        if (type == "OneShotShort")
            in.type = 0;
        else if (type == "OneShotLong")
            in.type = 1;
        else if (type == "Sustained")
            in.type = 2;
        else
            n["type"].Fail("unknown type \"" + type + "\" (OneShotShort, OneShotLong or Sustained)");
        // The default passed in is the value the new Instrument already holds, so it is defined in
        // one place only.
        in.loudnessDb = n.NumberOr("loudness", in.loudnessDb, -40.0, 0.0);
        pack.instruments[name] = in;
    }
    for (auto& [name, n] : root["kits"].Members()) {
        CheckKeyName(name, n);
        Kit kit;
        kit.name = name;
        for (const Node& p : n["pads"].Elements()) {
            p.OnlyKeys({"name", "patch", "pitch", "loudness"});
            Pad pad;
            // The pad's name becomes part of its asset and sample paths.
            pad.name = p["name"].Name();
            pad.patch = patchOf(p["patch"]);
            pad.pitch = p.NumberOr("pitch", 60.0, 0.0, 127.0);
            pad.loudnessDb = p.NumberOr("loudness", pad.loudnessDb, -40.0, 0.0);
            // Two pads of one name would write to the same files, and the later would replace the
            // earlier.
            for (const Pad& other : kit.pads)
                if (other.name == pad.name) p["name"].Fail("two pads named \"" + pad.name + "\"");
            kit.pads.push_back(pad);
        }
        if (kit.pads.empty()) n["pads"].Fail("a kit needs pads");
        pack.kits[name] = kit;
    }
}

// Gives ReadTrack what it needs to play a track through a named instrument: the patch and the
// pitch of its lowest sample. It is built from the pack at each call, so it holds the instruments
// read so far.
std::map<std::string, InstrumentVoice> Voices(const Pack& pack) {
    std::map<std::string, InstrumentVoice> v;
    for (const auto& [name, in] : pack.instruments) v[name] = {in.patch, in.basePitch};
    return v;
}

// A music block: {"include": [...], "tracks": [...]} with includes resolved against named blocks.
void ReadTracks(const Pack& pack, const Node& n, const std::map<std::string, std::vector<Track>>& named, int bars,
                std::vector<Track>& out) {
    // Included tracks are copied in first, in the order listed, and the block's own tracks follow.
    // Since they are copies, a later change to the named block would not reach them.
    if (auto inc = n.Optional("include"))
        for (const Node& i : inc->Elements()) {
            auto it = named.find(i.Text());
            if (it == named.end()) i.Fail("nothing named \"" + i.Text() + "\" to include here");
            out.insert(out.end(), it->second.begin(), it->second.end());
        }
    if (auto tracks = n.Optional("tracks"))
        for (const Node& t : tracks->Elements()) out.push_back(ReadTrack(t, pack.patches, Voices(pack), bars));
    // This looks at the result and not at the keys, so a block whose includes bring no tracks is
    // refused as well. Callers pass an empty list, or the check would mean nothing.
    if (out.empty()) n.Fail("no tracks");
}

// The semitones a set of degrees reaches under every step of a harmony must be samples the
// instrument has: the conductor sends exactly these numbers to it.
void CheckRange(const Instrument& in, const std::vector<HarmonyStep>& harmony, const std::vector<int>& degrees, const Node& where) {
    for (const HarmonyStep& step : harmony)
        for (int d : degrees) {
            // Each degree is tried over every step, since one that fits over a low root can be out
            // of range over a higher one. An instrument with 25 samples accepts semitones 0 to 24,
            // so 25 is already refused.
            const int semitone = ScaledNote(step, d);
            if (semitone < 0 || semitone >= in.notes)
                where.Fail("degree " + std::to_string(d) + " over root " + std::to_string(step.root) + " is semitone " +
                           std::to_string(semitone) + ", outside the " + std::to_string(in.notes) + " samples of " + in.name);
        }
}

// Reads the shared fields first and then those of the kind. The planet's harmony must be filled in
// already, because the notes are checked against it; instruments, kits and mixer parameters must
// be in the pack.
Jam ReadJam(const Pack& pack, const Planet& planet, const Node& n) {
    n.OnlyKeys({"name", "kind", "instrument", "kit", "notes", "strings", "parameters", "rest", "presets", "unlockPlanetID",
                "description", "loopLength", "quantization", "volumeRange"});
    Jam jam;
    jam.name = n["name"].Name();
    if (auto id = n.Optional("unlockPlanetID")) jam.unlockPlanetID = id->Text();
    if (auto text = n.Optional("description")) jam.description = text->Text();
    // A recording is at least a bar; the recorder's step grid wraps by it.
    if (auto bars = n.Optional("loopLength")) jam.loopLength = bars->Int(1, 8);
    if (auto q = n.Optional("quantization")) jam.quantization = q->Number(0.0, 1.0);
    if (auto range = n.Optional("volumeRange")) {
        // Equal volumes are allowed and fix the level; only a reversed pair is refused.
        const std::vector<Node> v = range->Elements();
        if (v.size() != 2) range->Fail("needs a lowest and a highest volume");
        jam.volumeMin = v[0].Number(0.0, 1.0);
        jam.volumeMax = v[1].Number(0.0, 1.0);
        if (jam.volumeMin > jam.volumeMax) range->Fail("the lowest volume is above the highest");
    }
    const std::string& kind = n["kind"].Text();
    // Besides returning the instrument, this stores its name in the jam. The reference points into
    // the pack and spares a second lookup for the range check.
    auto instrumentOf = [&]() -> const Instrument& {
        const Node i = n["instrument"];
        auto it = pack.instruments.find(i.Text());
        if (it == pack.instruments.end()) i.Fail("no instrument \"" + i.Text() + "\"");
        jam.instrument = i.Text();
        return it->second;
    };
    // The gamepad plays the first four keys or strings on the directions, four more on the
    // shoulder set: fewer than four leaves directions dead, more than eight cannot be reached.
    auto readNotes = [&](const char* key) {
        // Fills jam.notes for both keyed and stringed jams. The node is returned so that a failed
        // range check can point at the list the user wrote.
        const Node list = n[key];
        for (const Node& d : list.Elements()) jam.notes.push_back(d.Int(0, 21));
        if (jam.notes.size() < 4 || jam.notes.size() > 8) list.Fail("needs 4 to 8 entries for the gamepad layout");
        return list;
    };
    if (kind == "chromatic" || kind == "string") {
        jam.kind = kind == "chromatic" ? Jam::Kind::Chromatic : Jam::Kind::String;
        const Instrument& in = instrumentOf();
        const Node list = readNotes(kind == "chromatic" ? "notes" : "strings");
        // The same rule as for the puzzles' degrees in ReadMusic, here for the degrees the player
        // can reach.
        CheckRange(in, planet.harmony, jam.notes, list);
    } else if (kind == "percussion") {
        jam.kind = Jam::Kind::Percussion;
        const Node k = n["kit"];
        auto it = pack.kits.find(k.Text());
        if (it == pack.kits.end()) k.Fail("no kit \"" + k.Text() + "\"");
        // The gamepad plays pads 0 and 1; the touch row fits eight.
        if (it->second.pads.size() < 2 || it->second.pads.size() > 8) k.Fail("a jam kit needs 2 to 8 pads");
        jam.kit = k.Text();
    } else if (kind == "effect") {
        jam.kind = Jam::Kind::Effect;
        const Node names = n["parameters"];
        for (const Node& p : names.Elements()) {
            // Names are checked here so that the at() lookup in readValues cannot fail.
            if (!pack.mixerParameterTargets.count(p.Text())) p.Fail("the mixer exposes no parameter \"" + p.Text() + "\"");
            jam.parameters.push_back(p.Text());
        }
        if (jam.parameters.empty()) names.Fail("an effect drives at least one parameter");
        // Reads one list of values in the order of jam.parameters, which must be complete by now,
        // as it decides both the count and the range of each value. With parameters driving cutoff
        // and volume, [1200, -6] is accepted, but [-6, 1200] fails at its first value.
        auto readValues = [&](const Node& list) {
            std::vector<double> v;
            const std::vector<Node> values = list.Elements();
            for (size_t i = 0; i < values.size(); ++i) {
                const Node& e = values[i];
                // Checked before the parameter is looked up, since the index would otherwise run
                // past the end. Too few values are caught after the loop.
                if (i >= jam.parameters.size()) e.Fail("more values than parameters");
                const std::string& target = pack.mixerParameterTargets.at(jam.parameters[i]);
                // Held pads set values without the player's limits, so they must be sane as written.
                if (target == "cutoff")
                    v.push_back(e.Number(10.0, 22000.0));
                else if (target == "resonance")
                    v.push_back(e.Number(0.1, 20.0));
                else
                    v.push_back(e.Number(-80.0, 20.0));
            }
            if (v.size() != jam.parameters.size()) list.Fail("needs one value per parameter");
            return v;
        };
        // The resting values go through the same checks as the presets, so each list ends up with
        // one value per parameter.
        jam.rests = readValues(n["rest"]);
        const Node presets = n["presets"];
        for (const Node& p : presets.Elements()) jam.presets.push_back(readValues(p));
        // Four pads on the touch grid, four directions on the gamepad.
        if (jam.presets.size() != 4) presets.Fail("an effect has 4 presets, one per pad");
    } else {
        n["kind"].Fail("unknown kind \"" + kind + "\" (chromatic, percussion, string or effect)");
    }
    return jam;
}

// Reads the shared grooves and then every planet with its harmony, puzzle instrument, jam, three
// loops and signature. Within a planet the order matters: the harmony comes first, because the
// degree check, the jam, the loops and the signature all use it.
void ReadMusic(Pack& pack, const Reader& r) {
    Document doc = r.Open("music.json");
    const Node root = doc.Root();
    root.OnlyKeys({"grooves", "planets"});
    std::map<std::string, std::vector<Track>> grooves;
    if (auto g = root.Optional("grooves"))
        for (auto& [name, n] : g->Members()) {
            std::vector<Track> tracks;
            // Grooves are read for 4 bars, the same length the planet loops are given below, so
            // they can be included there unchanged.
            for (const Node& t : n.Elements()) tracks.push_back(ReadTrack(t, pack.patches, Voices(pack), 4));
            // The prefix keeps grooves apart from the loop names that are added to the same table
            // later, so a groove called completed does not clash with the loop.
            grooves["groove:" + name] = tracks;
        }
    std::set<std::string> names, jamNames;
    for (const Node& n : root["planets"].Elements()) {
        n.OnlyKeys({"name", "system", "tempo", "pattern", "instrument", "degrees", "jam", "signature", "loops", "loopVolume"});
        Planet planet;
        planet.name = n["name"].Name();
        // insert reports false for a name already present. Planet names become file names, so a
        // repeat would overwrite the first planet's loops.
        if (!names.insert(planet.name).second) n["name"].Fail("two planets named \"" + planet.name + "\"");
        planet.system = n["system"].Name();
        planet.tempo = n["tempo"].Int(40, 240);
        planet.harmony = ReadPattern(r.root, n["pattern"]);
        const Node inst = n["instrument"];
        auto it = pack.instruments.find(inst.Text());
        if (it == pack.instruments.end()) inst.Fail("no instrument \"" + inst.Text() + "\"");
        planet.instrument = inst.Text();
        const Node degrees = n["degrees"];
        if (!degrees.IsArray() || degrees.Size() != 2) degrees.Fail("the puzzles' degrees are [lowest, highest]");
        // The lower bound of the second number is the first, so a reversed pair is refused and the
        // range holds at least one degree. For [3, 5] the list below is 3, 4, 5.
        const int low = degrees.At(0).Int(0, 21), high = degrees.At(1).Int(low, 21);
        std::vector<int> all;
        for (int d = low; d <= high; ++d) all.push_back(d);
        // Every degree between the two ends is checked, not only the ends themselves.
        CheckRange(it->second, planet.harmony, all, degrees);
        planet.jam = ReadJam(pack, planet, n["jam"]);
        // Kept apart from the planets' names because jam assets are stored under the jam's own
        // name.
        if (!jamNames.insert(planet.jam.name).second) n["jam"]["name"].Fail("two jam instruments named \"" + planet.jam.name + "\"");
        planet.loopVolume = n.NumberOr("loopVolume", 0.8, 0.0, 1.0);

        const Node loops = n["loops"];
        loops.OnlyKeys({"introBeat", "inProgress", "completed"});
        // A fresh copy for each planet, so its loops can include one another without being visible
        // to the next planet.
        std::map<std::string, std::vector<Track>> named = grooves;
        // The order decides what can be included: introBeat sees only grooves, inProgress also
        // sees introBeat, and completed sees both.
        for (const char* which : {"introBeat", "inProgress", "completed"}) {
            // A reference is needed here, so that the loop is filled in inside the planet and not
            // in a copy.
            Music& m = std::string(which) == "introBeat" ? planet.introBeat : std::string(which) == "inProgress" ? planet.inProgress : planet.completed;
            m.tempo = planet.tempo;
            m.bars = 4;
            m.harmony = planet.harmony;
            const Node block = loops[which];
            block.OnlyKeys({"include", "tracks"});
            ReadTracks(pack, block, named, m.bars, m.tracks);
            // Stored with its includes already resolved. If inProgress includes introBeat, then
            // completed gets both by including inProgress alone; naming both would add introBeat's
            // tracks twice.
            named[which] = m.tracks;
        }

        const Node sig = n["signature"];
        sig.OnlyKeys({"steps", "chord", "gain"});
        // The short signature form is turned into an ordinary track on the planet's instrument, so
        // that ReadTrack can parse and check it like the others.
        nlohmann::json track = {{"instrument", planet.instrument}, {"steps", sig["steps"].Text()}};
        if (sig.Has("chord")) track["chord"] = sig["chord"].json();
        if (sig.Has("gain")) track["gain"] = sig["gain"].json();
        // Spaces and bar lines are only there for reading, so they are not counted as steps.
        const int steps = int(std::count_if(sig["steps"].Text().begin(), sig["steps"].Text().end(), [](char c) { return c != ' ' && c != '|'; }));
        planet.signature.tempo = planet.tempo;
        // Rounds up to whole bars of 16 steps: 16 steps give 1 bar, 17 give 2. The minimum of 1
        // covers a text without steps.
        planet.signature.bars = std::max(1, (steps + 15) / 16);
        // The signature stays on the first step of the harmony instead of moving through the
        // pattern. front() needs a harmony with at least one step.
        planet.signature.harmony = {planet.harmony.front()};
        // The built track is given the file and path of the signature node, so errors still lead
        // to the place in music.json.
        planet.signature.tracks.push_back(ReadTrack(Node(track, sig.file(), sig.path()), pack.patches, Voices(pack), planet.signature.bars));
        pack.planets.push_back(std::move(planet));
    }
    if (pack.planets.empty()) root["planets"].Fail("no planets");
}

// Reads sounds, adds the planets' signatures to them, then reads cues and adds the signature cues.
// Cues come after all sounds because their targets are checked by name, which also lets a written
// cue use a signature sound.
void ReadSounds(Pack& pack, const Reader& r) {
    Document doc = r.Open("sounds.json");
    const Node root = doc.Root();
    root.OnlyKeys({"sounds", "cues"});
    for (auto& [name, n] : root["sounds"].Members()) {
        CheckKeyName(name, n);
        n.OnlyKeys({"layers", "music", "loop", "peak"});
        Sound s;
        s.name = name;
        // The default of 0 lies outside the allowed range on purpose of use: it stands for a sound
        // that does not loop, while a written length must be 0.5 to 30 seconds.
        s.loopSeconds = n.NumberOr("loop", 0.0, 0.5, 30.0);
        s.peakDb = n.NumberOr("peak", -3.0, -40.0, 0.0);
        if (auto m = n.Optional("music")) {
            m->OnlyKeys({"tempo", "pattern", "bars", "tracks"});
            Music music;
            music.tempo = (*m)["tempo"].Int(40, 240);
            music.bars = m->IntOr("bars", 4, 1, 16);
            music.harmony = ReadPattern(r.root, (*m)["pattern"]);
            // No named blocks are passed, as the keys allowed above leave no include for a tune.
            ReadTracks(pack, *m, {}, music.bars, music.tracks);
            s.music = std::move(music);
            // Tunes written here loop over their bars, which is why a length in seconds is refused
            // next.
            s.musicLoops = true;
            if (n.Has("loop")) n["loop"].Fail("a tune loops by its bars");
        } else {
            for (const Node& l : n["layers"].Elements()) {
                l.OnlyKeys({"patch", "pitch", "at", "hold", "gain", "notes"});
                Layer layer;
                const Node p = l["patch"];
                auto it = pack.patches.find(p.Text());
                if (it == pack.patches.end()) p.Fail("no patch \"" + p.Text() + "\"");
                layer.patch = &it->second;
                // A hold of -1 marks one that was not given; a written hold cannot be negative.
                // RenderSound uses it only for sounds that do not loop.
                layer.hold = l.NumberOr("hold", -1.0, 0.0, 60.0);
                layer.gainDb = l.NumberOr("gain", 0.0, -60.0, 12.0);
                if (auto notes = l.Optional("notes")) {
                    for (const Node& note : notes->Elements()) {
                        if (!note.IsArray() || note.Size() < 2 || note.Size() > 3) note.Fail("a note is [at, pitch] or [at, pitch, gain]");
                        // The optional third number is a gain in dB that is added to the layer's
                        // gain; without it the note plays at the layer's level.
                        layer.notes.push_back({note.At(0).Number(0.0, 60.0), note.At(1).Number(0.0, 127.0),
                                               note.Size() > 2 ? note.At(2).Number(-60.0, 12.0) : 0.0});
                    }
                } else {
                    // Without a notes list the layer is a single note, by default at time 0 and
                    // pitch 60. The at and pitch keys are read only in this case.
                    layer.notes.push_back({l.NumberOr("at", 0.0, 0.0, 60.0), l.NumberOr("pitch", 60.0, 0.0, 127.0), 0.0});
                }
                s.layers.push_back(std::move(layer));
            }
            if (s.layers.empty()) n["layers"].Fail("a sound needs layers");
        }
        pack.sounds[name] = std::move(s);
    }
    // Each planet's signature is a sound (and a cue) of its own.
    for (const Planet& p : pack.planets) {
        const std::string name = p.name + "Signature";
        // Refused before storing, because the assignment below would silently replace the written
        // sound.
        if (pack.sounds.count(name)) root["sounds"].Fail("the name is taken by the signature of planet " + p.name);
        Sound s;
        s.name = name;
        // A copy of the planet's signature. musicLoops is not set here, unlike for the tunes
        // above.
        s.music = p.signature;
        pack.sounds[name] = std::move(s);
    }

    for (auto& [name, n] : root["cues"].Members()) {
        CheckKeyName(name, n);
        Cue cue;
        cue.name = name;
        // A cue with one event may be written as a plain object; it is wrapped in a list so that
        // both forms take the same path.
        std::vector<Node> events = n.IsArray() ? n.Elements() : std::vector<Node>{n};
        for (const Node& e : events) {
            e.OnlyKeys({"oneShot", "loop", "snapshot", "volume", "delay", "onlyOne", "fadeIn", "fadeOut", "randomStart", "fade"});
            CueEvent ev;
            // Counts how many of the three keys are present. None and more than one are both
            // refused, so the branches below can rely on exactly one.
            const int kinds = int(e.Has("oneShot")) + int(e.Has("loop")) + int(e.Has("snapshot"));
            if (kinds != 1) e.Fail("an event is one of \"oneShot\", \"loop\" or \"snapshot\"");
            if (e.Has("snapshot")) {
                ev.kind = CueEvent::Kind::Snapshot;
                ev.target = e["snapshot"].Text();
                if (!pack.mixerSnapshots.count(ev.target)) e["snapshot"].Fail("the mixer has no snapshot \"" + ev.target + "\"");
                ev.fade = e.NumberOr("fade", 0.0, 0.0, 600.0);
            } else {
                const char* key = e.Has("oneShot") ? "oneShot" : "loop";
                ev.kind = e.Has("oneShot") ? CueEvent::Kind::OneShot : CueEvent::Kind::Loop;
                ev.target = e[key].Text();
                if (!pack.sounds.count(ev.target)) e[key].Fail("no sound \"" + ev.target + "\"");
                ev.volume = e.NumberOr("volume", 1.0, 0.0, 1.0);
                ev.delay = e.NumberOr("delay", 0.0, 0.0, 60.0);
                ev.onlyOne = e.BoolOr("onlyOne", false);
                ev.fadeIn = e.NumberOr("fadeIn", 0.0, 0.0, 60.0);
                ev.fadeOut = e.NumberOr("fadeOut", 0.0, 0.0, 60.0);
                ev.randomStart = e.BoolOr("randomStart", false);
                // Options that do not fit the event's kind are refused instead of ignored, so that
                // a setting without effect is noticed.
                if (ev.kind == CueEvent::Kind::OneShot && (e.Has("fadeIn") || e.Has("fadeOut") || e.Has("randomStart")))
                    e.Fail("fades and random starts belong to loops");
                if (ev.kind == CueEvent::Kind::Loop && e.Has("onlyOne")) e.Fail("a loop plays once per cue anyway");
            }
            cue.events.push_back(ev);
        }
        if (cue.events.empty()) n.Fail("a cue needs events");
        pack.cues[name] = std::move(cue);
    }
    // Gives each signature a cue of the same name with one event. The event's other fields keep
    // their defaults, and its target was stored among the sounds above.
    for (const Planet& p : pack.planets) {
        const std::string name = p.name + "Signature";
        // This runs after the written cues are in, so a clash is found here and not overwritten.
        if (pack.cues.count(name)) root["cues"].Fail("the name is taken by the signature of planet " + p.name);
        Cue cue;
        cue.name = name;
        CueEvent ev;
        ev.target = name;
        cue.events.push_back(ev);
        pack.cues[name] = cue;
    }
}

}  // namespace

// Loads the sources in order of dependence: mixer and patches first, then instruments and kits,
// which point at patches, then music, which needs instruments, kits and mixer parameters, and last
// sounds and cues, which need patches, planets and snapshots. Moving a step up would make its name
// checks fail on valid input.
Pack ReadPack(const std::filesystem::path& contentRoot) {
    Pack pack;
    const std::filesystem::path root = contentRoot.lexically_normal();
    // A path with a closing slash has no file name, so its parent is used: both game/Content and
    // game/Content/ are shown as Content.
    Reader r{root, (root.has_filename() ? root : root.parent_path()).filename().string()};
    {
        Document doc = r.Open("pack.json");
        const Node root = doc.Root();
        root.OnlyKeys({"sampleRate", "mixer"});
        pack.rate = root["sampleRate"].Int(8000, 192000);
        ReadMixer(pack, r, root["mixer"]);
    }
    {
        Document doc = r.Open("patches.json");
        const Node root = doc.Root();
        root.OnlyKeys({"patches"});
        for (auto& [name, n] : root["patches"].Members()) {
            CheckKeyName(name, n);
            // Patches are complete after this loop and are only looked up from here on, which
            // keeps the pointers to them valid.
            pack.patches.emplace(name, ReadPatch(name, n));
        }
    }
    ReadInstruments(pack, r);
    ReadMusic(pack, r);
    ReadSounds(pack, r);
    return pack;
}

}  // namespace Synth
