#pragma once
// The audio pack as its sources describe it: patches, sampled instruments and percussion kits, the
// musical plan of every planet (tempo, pattern, puzzle instrument, loops, jam instrument), effect
// sounds and the cues that play them. ReadPack checks everything that can be checked before a
// sample is made; Generate writes the samples and the data assets over them.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Music.h"
#include "Output.h"
#include "Patch.h"

namespace Synth {

struct Instrument {
    std::string name;
    const Patch* patch = nullptr;
    int basePitch = 60;  // MIDI pitch of semitone 0
    int notes = 36;      // samples, one per semitone from 0
    double stopDuration = 0.1;
    bool scaleNotes = true;
    int type = 0;  // InstrumentObject.InstrumentType
    double loudnessDb = -16.0;  // RMS of a note's opening
    double peakDb = -1.0;       // ceiling
};

struct Pad {
    std::string name;
    const Patch* patch = nullptr;
    double pitch = 60.0;
    double loudnessDb = -16.0;
    double peakDb = -1.0;
};

struct Kit {
    std::string name;
    std::vector<Pad> pads;
};

struct Jam {
    enum class Kind { Chromatic, Percussion, String, Effect };
    std::string name;
    Kind kind = Kind::Chromatic;
    std::string instrument;  // chromatic, string
    std::string kit;         // percussion
    std::vector<int> notes;  // chromatic: the keys' scale degrees; string: the strings'
    std::vector<std::string> parameters;  // effect
    std::vector<double> rests;
    std::vector<std::vector<double>> presets;
    // Every kind: the planet that releases it, the loop it records, its live volumes.
    std::string unlockPlanetID;
    std::string description;
    int loopLength = 1;
    double quantization = 1.0;
    double volumeMin = 0.65, volumeMax = 0.9;
};

struct Planet {
    std::string name;
    std::string system;
    int tempo = 100;
    std::vector<HarmonyStep> harmony;
    std::string instrument;
    Jam jam;
    Music introBeat, inProgress, completed;
    double loopVolume = 0.8;
    Music signature;
};

struct Layer {
    const Patch* patch = nullptr;
    struct Note {
        double at = 0.0, pitch = 60.0, gainDb = 0.0;
    };
    std::vector<Note> notes;
    double hold = -1.0;
    double gainDb = 0.0;
};

struct Sound {
    std::string name;
    double loopSeconds = 0.0;  // > 0: a seamless loop of this length
    double peakDb = -3.0;
    std::vector<Layer> layers;
    std::optional<Music> music;  // a tune instead of layers
    bool musicLoops = false;     // the tune is a loop exactly its bars long
};

struct CueEvent {
    enum class Kind { OneShot, Loop, Snapshot };
    Kind kind = Kind::OneShot;
    std::string target;  // sound or snapshot name
    double volume = 1.0, delay = 0.0, fadeIn = 0.0, fadeOut = 0.0, fade = 0.0;
    bool onlyOne = false, randomStart = false;
};

struct Cue {
    std::string name;
    std::vector<CueEvent> events;
};

struct Pack {
    int rate = 48000;
    std::string mixer;  // content path
    std::map<std::string, std::string> mixerParameterTargets;  // name -> "volume" / "cutoff" / "resonance"
    std::set<std::string> mixerSnapshots;
    std::map<std::string, Patch> patches;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Kit> kits;
    std::vector<Planet> planets;
    std::map<std::string, Sound> sounds;
    std::map<std::string, Cue> cues;
};

// contentRoot is the authored content folder; the sources are in its audio/sources folder.
Pack ReadPack(const std::filesystem::path& contentRoot);

// Writes everything on up to jobs threads. Same pack, same bytes, whatever the thread count.
void Generate(const Pack& pack, Output& out, int jobs);

// Content paths of what Generate writes.
namespace Paths {
std::string Instrument(const std::string& name);
std::string InstrumentSample(const std::string& name, int semitone);
std::string Pad(const std::string& kit, const std::string& pad);
std::string PadSample(const std::string& kit, const std::string& pad);
std::string Loop(const std::string& planet, const std::string& which);
std::string LoopSample(const std::string& planet, const std::string& which);
std::string Sound(const std::string& name);
std::string SoundSample(const std::string& name);
std::string Cue(const std::string& name);
std::string CueEvent(const std::string& cue, size_t index);
std::string Jam(const std::string& name);
}  // namespace Paths

}  // namespace Synth
