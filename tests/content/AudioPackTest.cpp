// The generated audio pack as the game reads it: every asset loads through the game's loaders
// without a word, every clip it names decodes, planet loops last exactly their bars, the jam
// instruments and the mixer carry what their players need, and a planet's instrument sounds its
// note from the scheduled sample on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioLoopObject.h"
#include "audio/AudioSoundObject.h"
#include "audio/Conductor.h"
#include "audio/EventFunnel.h"
#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/PatternObject.h"
#include "audio/RecorderEvent.h"
#include "audio/SamplePlayer.h"
#include "engine/audio/Audio.h"
#include "engine/content/Assets.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeObjectBase.h"
#include "world/Planet.h"

using namespace Engine;
using namespace Zephyn::AudioSystem;
using namespace Zephyn::JamMode;
namespace fs = std::filesystem;

namespace {

// The tests treat this as the rate of both the mixer and the clips, so a clip frame and a recorded
// frame can be compared one to one without resampling.
constexpr int kRate = 48000;
// 1500 frames at 48 kHz, exact in binary, and shorter than a thirty-second at every planet's
// tempo, so the clock raises its steps as fast as they fall due.
constexpr float kDt = 0.03125f;
// Groups and snapshots are addressed inside this file: the path followed by "#" and a group name,
// or by "#snapshot:" and a snapshot name.
const char* const kMixer = "audio/Zephyn.mixer.json";
// Each kind is the part of a loop's file name between the planet name and the extension.
const char* const kLoopKinds[] = {"IntroBeat", "InProgress", "Completed"};

// Content paths under folder of the build tree's content whose names end in suffix, sorted.
std::vector<std::string> ContentFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> out;
    const fs::path root = ZEPHYN_CONTENT_DIR;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        // The generic form uses forward slashes on every platform, which keeps the results usable
        // as content paths.
        const std::string p = fs::relative(e.path(), root).generic_string();
        if (e.is_regular_file() && p.size() > suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(p);
    }
    // Directory iteration has no defined order. Sorting makes runs repeatable and failures easy to
    // compare.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> PackAssets() {
    // The mixer is appended by hand because its name ends in .mixer.json, which the .asset.json
    // filter leaves out.
    std::vector<std::string> all = ContentFiles("audio", ".asset.json");
    for (const std::string& f : ContentFiles("jam", ".asset.json")) all.push_back(f);
    all.push_back(kMixer);
    return all;
}

// Planet names, from the in-progress loops every planet has.
std::vector<std::string> Planets() {
    std::vector<std::string> names;
    // Cutting this suffix off the file name leaves the planet: "TinewoodInProgress.asset.json" has
    // 29 characters, and removing the last 21 gives "Tinewood".
    const std::string suffix = "InProgress.asset.json";
    for (const std::string& f : ContentFiles("audio/loops", suffix)) {
        const std::string file = fs::path(f).filename().string();
        names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    return names;
}

class AudioPack : public Testing::WorldTest {
protected:
    void SetUp() override { Assets::SetContentRoot(ZEPHYN_CONTENT_DIR); }

    // Joins every log entry that is more than a plain message, one per line. Comparing the result
    // with an empty string makes a failure print the complaints themselves. It covers the whole
    // test up to the call, not just the latest load.
    std::string Complaints() {
        std::string text;
        for (const LogEntry& e : world.logs().Entries())
            if (e.type != LogType::Log) text += e.message + "\n";
        return text;
    }
};

TEST_F(AudioPack, EveryAssetLoadsThroughTheGamesLoadersWithoutAWarning) {
    const std::vector<std::string> files = PackAssets();
    // Guards the loop below, which would pass without checking anything if the listing came back
    // empty or nearly so.
    ASSERT_GT(files.size(), 300u);
    for (const std::string& f : files) EXPECT_NE(Assets::Load(f), nullptr) << f;
    EXPECT_EQ(Complaints(), "");

    auto* mixer = Assets::Load<AudioMixer>(kMixer);
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(AudioRuntime::Activate(mixer));
    // Activating the mixer is not enough for this check. A block has to be mixed before problems
    // that appear only while mixing can reach the log.
    world.Step(kDt);
    EXPECT_EQ(Complaints(), "") << "the mixer mixes as written";
}

TEST_F(AudioPack, EveryClipTheAssetsNameExistsDecodesAndSounds) {
    // Holds each clip once by its address. Instruments may share samples, so this avoids decoding
    // a clip twice and gives the number of different clips at the end.
    std::set<AudioClip*> clips;
    for (const std::string& f : PackAssets()) {
        Object* asset = Assets::Load(f);
        // Stays null for assets that hold no clips, such as patterns, and these are skipped. For
        // the three types that do have them, the list must not be empty.
        const std::vector<Ref<AudioClip>>* list = nullptr;
        if (auto* in = dynamic_cast<InstrumentObject*>(asset)) list = &in->audioClips;
        if (auto* loop = dynamic_cast<AudioLoopObject*>(asset)) list = &loop->audioClips;
        if (auto* sound = dynamic_cast<AudioSoundObject*>(asset)) list = &sound->audioClips;
        if (!list) continue;
        EXPECT_FALSE(list->empty()) << f;
        for (size_t i = 0; i < list->size(); ++i) {
            AudioClip* clip = (*list)[i].get();
            ASSERT_NE(clip, nullptr) << f << " clip " << i;
            if (!clips.insert(clip).second) continue;
            EXPECT_EQ(clip->frequency(), kRate) << f << " clip " << i << ": the mixer's own rate, so nothing is resampled";
            EXPECT_EQ(clip->channels(), 1) << f << " clip " << i;
            ASSERT_GT(clip->samples(), 0) << f << " clip " << i;
            // One float per frame is enough only because the clip was just checked to be mono.
            // With more channels the buffer would need frames times channels.
            std::vector<float> pcm(size_t(clip->samples()));
            ASSERT_TRUE(clip->GetData(pcm, 0));
            float peak = 0.0f;
            for (float v : pcm) peak = std::max(peak, std::abs(v));
            EXPECT_GT(peak, 0.02f) << f << " clip " << i << " is silent";
            EXPECT_LE(peak, 1.0f) << f << " clip " << i;
        }
    }
    EXPECT_EQ(Complaints(), "");
    // Every sample the synthesiser made is named by some asset: nothing is written for nothing.
    EXPECT_EQ(clips.size(), ContentFiles("audio/samples", ".wav").size());
}

TEST_F(AudioPack, EveryPlanetHasItsLoopsOfExactlyFourBarsAtItsTempoInStepWithItsPattern) {
    // This clock is never stepped. It serves as a calculator that turns a tempo into the length of
    // a quarter.
    auto* clock = world.Create("Clock")->AddComponent<Metronome>();
    const std::vector<std::string> planets = Planets();
    EXPECT_EQ(planets.size(), 12u) << "four sun systems of three planets";
    for (const std::string& planet : planets) {
        SCOPED_TRACE(planet);
        auto* pattern = Assets::Load<PatternObject>("audio/patterns/" + planet + ".asset.json");
        ASSERT_NE(pattern, nullptr);
        // Has to stop the test here, since the number of steps is the divisor of the remainder
        // below.
        ASSERT_FALSE(pattern->patternSteps.empty());
        // Zero means that no loop has been read yet. The first kind sets the planet's tempo and
        // the other two are compared with it.
        int tempo = 0;
        for (const char* kind : kLoopKinds) {
            auto* loop = Assets::Load<AudioLoopObject>("audio/loops/" + planet + kind + ".asset.json");
            ASSERT_NE(loop, nullptr) << kind;
            ASSERT_EQ(loop->audioClips.size(), 1u);
            EXPECT_EQ(loop->loopLength, 4) << kind;
            // With four bars, patterns of one, two or four steps fit. Three steps would leave a
            // remainder of 1, and the loop would restart in the middle of the pattern.
            EXPECT_EQ(loop->loopLength % int(pattern->patternSteps.size()), 0) << kind << ": the loop restarts on the pattern's first step";
            if (tempo == 0) tempo = loop->tempo;
            EXPECT_EQ(loop->tempo, tempo) << kind << ": one tempo per planet";
            clock->SetTempo(loop->tempo);
            // Four bars of four quarters each. At a tempo of 120 a quarter lasts 0.5 s, so the
            // loop lasts 8 s and must have 384000 frames. The count is exact because even one
            // frame too many or too few would add up with each repeat.
            const double seconds = loop->loopLength * 4 * clock->GetLength(Metronome::TickRate::Sub4);
            EXPECT_EQ(loop->audioClips[0]->samples(), int(std::llround(seconds * kRate))) << kind;
        }
        auto* signature = Assets::Load<AudioEventTrigger>("audio/cues/" + planet + "Signature.asset.json");
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(signature->name(), planet + "Signature");
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AudioPack, JamInstrumentsCoverEveryKindAndFitTheirInterfaces) {
    auto* mixer = Assets::Load<AudioMixer>(kMixer);
    ASSERT_NE(mixer, nullptr);
    // Counts the instruments of each interface kind. A kind that never occurs reads as zero when
    // it is looked up at the end, and so fails the check there.
    std::map<std::string, int> kinds;
    const std::vector<std::string> files = ContentFiles("jam", ".asset.json");
    EXPECT_EQ(files.size(), Planets().size()) << "one jam instrument per planet";
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        auto* jam = Assets::Load<JamModeObjectBase>(f);
        ASSERT_NE(jam, nullptr);
        EXPECT_EQ(jam->jamObjectName, jam->name());
        if (auto* keys = dynamic_cast<JamModeObjectChromatic*>(jam)) {
            ++kinds["chromatic"];
            ASSERT_NE(keys->instrumentObject.get(), nullptr);
            EXPECT_TRUE(keys->instrumentObject->scaleNotes) << "keys play scale degrees";
        } else if (auto* strings = dynamic_cast<JamModeObjectString*>(jam)) {
            ++kinds["string"];
            ASSERT_NE(strings->instrumentObject.get(), nullptr);
            EXPECT_TRUE(strings->instrumentObject->scaleNotes);
        } else if (auto* kit = dynamic_cast<JamModeObjectPercussion*>(jam)) {
            ++kinds["percussion"];
            // The gamepad plays pads 0 and 1.
            ASSERT_GE(kit->instrumentObjects.size(), 2u);
            for (const auto& pad : kit->instrumentObjects) {
                ASSERT_NE(pad.get(), nullptr);
                EXPECT_EQ(pad->audioClips.size(), 1u);
                EXPECT_FALSE(pad->scaleNotes) << "a pad is one sample, whatever the harmony";
            }
        } else if (auto* effect = dynamic_cast<JamModeObjectEffect*>(jam)) {
            ++kinds["effect"];
            EXPECT_EQ(effect->effectPresetSettings.size(), 4u) << "four pads";
            // Names, rest values and the values of each preset are parallel lists, matched by
            // position. A list of another length would leave a parameter without a value.
            EXPECT_EQ(effect->effectParameterRestValues.size(), effect->effectParameterNames.size());
            for (const auto& preset : effect->effectPresetSettings)
                EXPECT_EQ(preset.effectValues.size(), effect->effectParameterNames.size());
            for (const std::string& name : effect->effectParameterNames) {
                float value = 0.0f;
                // Only the return value matters. It ties the names written in the jam asset to
                // those in the mixer, two files that can be edited separately.
                EXPECT_TRUE(mixer->GetFloat(name, value)) << name << " is exposed by the mixer";
            }
        } else {
            // Records a failure and carries on, so the remaining files are still checked.
            ADD_FAILURE() << "a jam instrument of no interface kind";
        }
    }
    for (const char* kind : {"chromatic", "percussion", "string", "effect"}) EXPECT_GE(kinds[kind], 1) << kind;
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AudioPack, TheMixerExposesTheParametersGroupsAndSnapshotsTheGameAsksFor) {
    auto* mixer = Assets::Load<AudioMixer>(kMixer);
    ASSERT_NE(mixer, nullptr);
    std::vector<std::string> parameters = {"MasterVolume", "LPF Freq"};
    for (int i = 1; i <= 6; ++i) parameters.push_back("PuzzleVolume " + std::to_string(i));
    for (const std::string& p : parameters) {
        float value = 1.0f;
        EXPECT_TRUE(mixer->GetFloat(p, value)) << p;
    }
    for (const char* snapshot : {"Default", "PuzzleSolving", "PuzzleStuck", "PlanetComplete"})
        EXPECT_NE(Assets::Load<AudioMixerSnapshot>(std::string(kMixer) + "#snapshot:" + snapshot), nullptr) << snapshot;
    std::vector<std::string> groups = {"Planet", "IntroBeat", "Jam", "Sfx"};
    for (int i = 1; i <= 6; ++i) groups.push_back("Puzzle " + std::to_string(i));
    // Collects the groups by address. If two names led to the same group, the set would be smaller
    // than the list of ten names.
    std::set<AudioMixerGroup*> distinct;
    for (const std::string& g : groups) {
        auto* group = Assets::Load<AudioMixerGroup>(std::string(kMixer) + "#" + g);
        ASSERT_NE(group, nullptr) << g;
        distinct.insert(group);
    }
    EXPECT_EQ(distinct.size(), groups.size()) << "each name reaches a group of its own";
    EXPECT_EQ(Complaints(), "");
}

TEST_F(AudioPack, APlanetsInstrumentSoundsItsNoteFromTheScheduledSample) {
    // Has to be on before the sound is made, because the comparison at the end works on the
    // recorded output.
    AudioRuntime::SetRecording(true);
    auto* instrument = Assets::Load<InstrumentObject>("audio/instruments/Kalimba.asset.json");
    auto* pattern = Assets::Load<PatternObject>("audio/patterns/Tinewood.asset.json");
    auto* loop = Assets::Load<AudioLoopObject>("audio/loops/TinewoodInProgress.asset.json");
    ASSERT_TRUE(instrument && pattern && loop);
    // The harmony checked below is that of the second step, so a pattern with a single step would
    // make that read run past the end.
    ASSERT_GE(pattern->patternSteps.size(), 2u);

    GameObject* root = world.Create("Audio");
    root->AddComponent<Heddlow::Utilities::Ticker>();
    auto* clock = root->AddComponent<Metronome>();
    clock->Bpm = loop->tempo;
    auto* conductor = root->AddComponent<Conductor>();
    root->AddComponent<SamplePlayer>();
    root->AddComponent<Zephyn::EventFunnel>();
    auto* planet = world.Create("Tinewood")->AddComponent<Zephyn::Planet>();
    planet->patternObject = pattern;
    world.Step(kDt);

    // Two bars after the planet comes in, the root of its second pattern step holds.
    conductor->LoadNewPlanet(planet);
    // Bars are counted by callback, as they are not a whole number of frames at every tempo. The
    // world steps until the second one has been announced.
    int bars = 0;
    clock->OnNextBar.Add([&] { ++bars; });
    while (bars < 2) world.Step(kDt);
    ASSERT_EQ(conductor->rootNote(), pattern->patternSteps[1].rootNote);

    // A puzzle's note on the eighth grid, asked for from the grid's tick as the note players do.
    const int degree = 4;
    // A negative time means that the note has not been asked for yet. The tick callback uses it to
    // play once, and the check after the run uses it to see that the callback fired.
    double playTime = -1.0;
    int semitone = -1;
    // The tick returns on every eighth, but only the first one sends the note. Play time and
    // semitone are read in that same call, so they belong to the harmony in force when the note is
    // requested.
    clock->OnTick8.Add([&] {
        if (playTime >= 0.0) return;
        playTime = clock->GetScheduledPlaytime(Metronome::TickRate::Sub8);
        semitone = conductor->GetScaledNote(degree);
        Zephyn::EventFunnel::Instance()->HandleNoteEvent(
            Zephyn::Recorder::Event(0, degree, playTime, 0.0, 0.0f, 0.0f, 1.0f, Zephyn::Recorder::Event::EventTypes::NoteOn), instrument,
            false, nullptr);
    });
    // Clearing the recording and reading the clock must stay together with no step between them.
    // Frame 0 of the recording is then frame recordStart on the audio clock.
    AudioRuntime::ClearRecording();
    const int64_t recordStart = std::llround(AudioSettings::dspTime() * kRate);
    world.AdvanceSeconds(1.5f, kDt);
    ASSERT_GE(playTime, 0.0);
    ASSERT_GE(semitone, 0);
    ASSERT_LT(semitone, int(instrument->audioClips.size()));
    EXPECT_EQ(Complaints(), "");

    AudioClip* clip = instrument->audioClips[size_t(semitone)].get();
    std::vector<float> pcm(size_t(clip->samples()));
    ASSERT_TRUE(clip->GetData(pcm, 0));
    const std::vector<float>& out = AudioRuntime::recorded();
    // Returns the index of the first value above a tiny threshold, or -1 if all is silent. It
    // takes an accessor, so the same search serves the interleaved recording and the plain clip.
    auto firstSound = [](auto at, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (std::abs(at(i)) > 1e-6f) return int64_t(i);
        return int64_t(-1);
    };
    // The recording holds two channels side by side, so frame i of the first channel is at 2 * i
    // and there are half as many frames as values.
    const int64_t heard = firstSound([&](size_t i) { return out[2 * i]; }, out.size() / 2);
    // A clip may begin with some silence. Its first audible frame is measured so that this lead-in
    // is not mistaken for a late start.
    const int64_t written = firstSound([&](size_t i) { return pcm[i]; }, pcm.size());
    ASSERT_GE(heard, 0) << "the note sounded";
    ASSERT_GE(written, 0);
    const int64_t scheduled = int64_t(playTime * kRate + 0.5);
    EXPECT_GT(playTime, double(recordStart) / kRate) << "scheduled ahead of the clock, as the grid's ticks do";
    // Gives the frame on the audio clock at which the clip's first frame was played. With
    // recordStart 96000, heard 12010 and written 10, that is 108000, which matches a play time of
    // 2.25 s.
    EXPECT_EQ(recordStart + heard - written, scheduled);

    // What sounds from there is that very sample of the instrument, at one gain.
    const size_t window = std::min<size_t>(4000, pcm.size() - size_t(written));
    // The gain is taken at the loudest frame of the window, where the division is least affected
    // by rounding and cannot be by zero.
    size_t loudest = size_t(written);
    for (size_t i = size_t(written); i < size_t(written) + window; ++i)
        if (std::abs(pcm[i]) > std::abs(pcm[loudest])) loudest = i;
    const int64_t offset = heard - written;  // where the clip's first frame lies in the recording
    const double gain = out[2 * size_t(offset + int64_t(loudest))] / pcm[loudest];
    EXPECT_GT(gain, 0.3);
    // Largest difference between the recording and the clip scaled by that one gain. A wrong
    // sample, a fade, resampling or another sound on top would all push it over the limit.
    double worst = 0.0;
    for (size_t i = size_t(written); i < size_t(written) + window; ++i)
        worst = std::max(worst, std::abs(out[2 * size_t(offset + int64_t(i))] - gain * pcm[i]));
    EXPECT_LT(worst, 1e-4);
}

}  // namespace
