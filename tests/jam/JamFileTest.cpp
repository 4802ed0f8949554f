// The jam file of a planet: what the recorder writes, byte for byte; what it reads back, from its
// own files and from the first release's binary ones; what it refuses to play; and how it deletes.
#include <nlohmann/json.hpp>

#include "JamFixture.h"
#include "engine/content/Assets.h"
#include "engine/persist/Gzip.h"

using namespace JamTest;
namespace fs = std::filesystem;

namespace {

// Holds the bare JSON text. It serves both ways: the writer's unpacked output is compared with it,
// and it is also put in place as a jam file without marker or compression, which the loader has to
// accept too.
constexpr const char* kGolden = "jam/fixtures/jam_two_recordings.json";
constexpr const char* kLegacy = "engine/persist/fixtures/jam_two_recordings.bin";

// Runs the recorder against a real file on disk. MakeTwoRecordings, ExpectTwoRecordings and the
// two fixture files describe the same content, so a change to one of them has to be made in the
// others as well.
class JamFile : public JamWorld {
protected:
    // Unpacks the file on disk: one marker byte, 0xDE, then a gzip stream holding the JSON.
    std::string WrittenJson() const {
        const std::string bytes = ReadFile(JamFilePath());
        EXPECT_FALSE(bytes.empty());
        // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned.
        // This return keeps bytes[0] and the size minus one below from being reached with an empty
        // file.
        if (bytes.empty()) return {};
        // char may be signed, and then 0xDE would compare as -34, hence the cast.
        EXPECT_EQ(uint8_t(bytes[0]), 0xDE);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const std::vector<uint8_t> json = Engine::Gzip::Decompress(std::span(data + 1, bytes.size() - 1), 1u << 20);
        return std::string(json.begin(), json.end());
    }

    // The two recordings the fixtures hold: keys with a chord, and a stopped two-bar loop.
    void MakeTwoRecordings() {
        // The arguments are the instrument's index, the length in bars and the quantization.
        auto a = std::make_shared<Recorder::Recording>(0, 1, 0.5f);
        a->recorderMode = Recorder::Mode::Playback;
        a->RecordNoteEvent(Event(0, 3, 0.0, 0.0, 120.5f, 340.25f, 0.8f, EventTypes::NoteOn));
        Event off(4, 3, 0.0, 0.0125, 120.5f, 340.25f, 0.0f, EventTypes::NoteOff);
        a->RecordNoteEvent(off);
        // The chord has one strum offset for each note, and its drift is negative so that the sign
        // is tested too.
        a->RecordNoteEvent(Event(8, {0, 2, 4}, 0.0, -0.003, {0.0, 0.01, 0.02}, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
        auto b = std::make_shared<Recorder::Recording>(3, 2, 1.0f);
        b->recorderMode = Recorder::Mode::Stopped;
        // Step 31 is the last one of a two-bar loop at sixteen steps a bar (0 to 31), so the
        // second bar has to survive the file.
        Event held(31, 1, 0.0, 0.0, 5.0f, 6.0f, 0.25f, EventTypes::NoteDown);
        b->RecordNoteEvent(held);
        // Replaces the whole list, so nothing the recorder held before ends up in the file.
        recorder->recordings16 = {a, b};
    }

    void ExpectTwoRecordings() {
        // A failed ASSERT leaves only this helper, not the test that called it. It is here to keep
        // the indexing below within the list.
        ASSERT_EQ(recorder->recordings16.size(), 2u);
        const Recorder::Recording& a = *recorder->recordings16[0];
        EXPECT_EQ(a.recorderMode, Recorder::Mode::Playback);
        EXPECT_EQ(a.jamObjectIndex, 0);
        EXPECT_EQ(a.GetLength(), 1);
        EXPECT_FLOAT_EQ(a.Quantization(), 0.5f);
        EXPECT_EQ(a.GetCurrentBar(), -1) << "counters are never stored";
        EXPECT_EQ(a.InternalStep(), -1);
        ASSERT_EQ(a.events.size(), 3u);
        EXPECT_EQ(a.events[0].step, 0);
        EXPECT_EQ(a.events[0].state, EventTypes::NoteOn);
        EXPECT_EQ(a.events[0].notes, std::vector<int>{3});
        EXPECT_EQ(a.events[0].chordStrum, std::vector<double>{0.0});
        EXPECT_FLOAT_EQ(a.events[0].position.x, 120.5f);
        EXPECT_FLOAT_EQ(a.events[0].position.y, 340.25f);
        EXPECT_FLOAT_EQ(a.events[0].value, 0.0f);
        EXPECT_FLOAT_EQ(a.events[0].volume, 0.8f);
        EXPECT_EQ(a.events[1].step, 4);
        EXPECT_EQ(a.events[1].state, EventTypes::NoteOff);
        EXPECT_DOUBLE_EQ(a.events[1].drift, 0.0125);
        EXPECT_FLOAT_EQ(a.events[1].volume, 0.0f);
        EXPECT_EQ(a.events[2].step, 8);
        EXPECT_EQ(a.events[2].notes, (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(a.events[2].chordStrum, (std::vector<double>{0.0, 0.01, 0.02}));
        EXPECT_DOUBLE_EQ(a.events[2].drift, -0.003);
        // MakeTwoRecordings passes no value to either event form. The chord form leaves it at -1
        // and the single-note form at 0, and the file has to keep the two apart.
        EXPECT_FLOAT_EQ(a.events[2].value, -1.0f);
        // The play time is not among the stored keys, so it comes back as 0.
        EXPECT_EQ(a.events[2].ScheduledPlaytime, 0.0);

        const Recorder::Recording& b = *recorder->recordings16[1];
        EXPECT_EQ(b.recorderMode, Recorder::Mode::Stopped);
        EXPECT_EQ(b.jamObjectIndex, 3);
        EXPECT_EQ(b.GetLength(), 2);
        EXPECT_FLOAT_EQ(b.Quantization(), 1.0f);
        ASSERT_EQ(b.events.size(), 1u);
        EXPECT_EQ(b.events[0].step, 31);
        EXPECT_EQ(b.events[0].state, EventTypes::NoteDown);
        EXPECT_EQ(b.events[0].notes, std::vector<int>{1});
        EXPECT_FLOAT_EQ(b.events[0].position.x, 5.0f);
        EXPECT_FLOAT_EQ(b.events[0].position.y, 6.0f);
        EXPECT_FLOAT_EQ(b.events[0].volume, 0.25f);
    }
};

// Every key of the document in reading order, as paths ("recordings[].events[].step").
void Keys(const nlohmann::ordered_json& j, const std::string& path, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = path.empty() ? it.key() : path + "." + it.key();
            // Elements of an array share one path, so the second recording would repeat every key
            // of the first. Each path is kept once, at the place where it first appears.
            if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
            // Goes down even when the key is already listed, so a key found only in a later
            // element still shows up.
            Keys(it.value(), key, out);
        }
    } else if (j.is_array()) {
        // An array adds only "[]" to the path. Its plain numbers add no entry, which is why notes
        // ends at "recordings[].events[].notes".
        for (const auto& e : j) Keys(e, path + "[]", out);
    }
}

TEST_F(JamFile, TheWriterWritesTheCommittedFileKeyForKey) {
    recorder->Init(planet);
    MakeTwoRecordings();
    recorder->SaveRecording();
    EXPECT_TRUE(world.logs().Contains("#Recorder#saving recording"));
    EXPECT_TRUE(world.logs().Contains("#SaveSystem# saving to file Tinewood_ba2d0fd9.qzv"));
    const std::string json = WrittenJson();
    EXPECT_EQ(json, Fixture(kGolden));

    std::vector<std::string> keys;
    // ordered_json keeps the order of the text. The plain json type sorts its keys and would hide
    // a change in the order they are written. The list below also pins the keys apart from the
    // fixture, should that file ever be replaced.
    Keys(nlohmann::ordered_json::parse(json), "", keys);
    const std::vector<std::string> expected = {
        "fileVersion",
        "recordings",
        "recordings[].events",
        "recordings[].events[].step",
        "recordings[].events[].state",
        "recordings[].events[].notes",
        "recordings[].events[].drift",
        "recordings[].events[].chordStrum",
        "recordings[].events[].position",
        "recordings[].events[].position.x",
        "recordings[].events[].position.y",
        "recordings[].events[].value",
        "recordings[].events[].volume",
        "recordings[].recorderMode",
        "recordings[].jamObjectIndex",
        "recordings[]._loopLength",
        "recordings[]._quantization",
    };
    EXPECT_EQ(keys, expected);
}

TEST_F(JamFile, TheCommittedFileLoadsBackFieldByField) {
    WriteFile(JamFilePath(), Fixture(kGolden));
    recorder->Init(planet);
    recorder->LoadRecording();
    EXPECT_TRUE(world.logs().Contains("#Recorder#Loading saved recording for Tinewood"));
    ExpectTwoRecordings();
    EXPECT_EQ(recorder->LoadedRecorderData()->FileVersion(), 3);
}

TEST_F(JamFile, AFirstReleaseBinaryJamFileLoadsAndIsRewrittenAtOnce) {
    WriteFile(JamFilePath(), Fixture(kLegacy));
    recorder->Init(planet);
    recorder->LoadRecording();
    ExpectTwoRecordings();
    // Rewritten in the current form, with the same content.
    EXPECT_EQ(WrittenJson(), Fixture(kGolden));
}

TEST_F(JamFile, WhatCannotBePlayedIsDroppedAtLoad) {
    // Two loops with lengths 0 and -3, one with an unknown mode, a null, and one good loop holding
    // a single good event. The bad loops also name instrument 0, so one that slipped through could
    // be taken up in place of the good one.
    WriteFile(JamFilePath(), R"({"fileVersion":3,"recordings":[
        {"events":[],"recorderMode":2,"jamObjectIndex":0,"_loopLength":0,"_quantization":1},
        {"events":[],"recorderMode":2,"jamObjectIndex":0,"_loopLength":-3,"_quantization":1},
        {"events":[],"recorderMode":9,"jamObjectIndex":2,"_loopLength":1,"_quantization":1},
        null,
        {"events":[
            {"step":1,"state":0,"notes":[],"drift":0,"chordStrum":[],"position":{"x":0,"y":0},"value":0,"volume":1},
            {"step":2,"state":5,"notes":[2],"drift":0,"chordStrum":[0],"position":{"x":0,"y":0},"value":0,"volume":1},
            {"step":3,"state":-1,"notes":[2],"drift":0,"chordStrum":[0],"position":{"x":0,"y":0},"value":0,"volume":1},
            {"step":4,"state":2,"notes":[2],"drift":0,"chordStrum":[0],"position":{"x":0,"y":0},"value":0,"volume":1}],
         "recorderMode":2,"jamObjectIndex":0,"_loopLength":2,"_quantization":0.5}]})");
    recorder->Init(planet);
    // There is no LoadRecording before this, so PrepareRecorder has to read the file itself before
    // it looks for a recording of the instrument.
    auto recording = recorder->PrepareRecorder(keys);
    ASSERT_EQ(recorder->recordings16.size(), 2u) << "a mode the game does not know plays like a recording";
    EXPECT_EQ(recorder->recordings16[0]->jamObjectIndex, 2);
    EXPECT_EQ(recording, recorder->recordings16[1]) << "the playable recording is the keys'";
    EXPECT_EQ(recording->GetLength(), 2);
    // Step 1 goes for having no notes, steps 2 and 3 for the states 5 and -1, which leaves step 4.
    ASSERT_EQ(recording->events.size(), 1u);
    EXPECT_EQ(recording->events[0].step, 4);
    // Two recordings, the null one read as an empty default, and three events.
    EXPECT_EQ(world.logs().CountOf(Engine::LogType::Warning), 6);
}

TEST_F(JamFile, NumbersThatAreNoNumbersInAFirstReleaseFileAreNotPlayed) {
    // JSON has no way to write NaN, so these cases need the binary form.
    WriteFile(JamFilePath(), Fixture("engine/persist/fixtures/jam_bad_values.bin"));
    recorder->Init(planet);
    recorder->LoadRecording();
    ASSERT_EQ(recorder->recordings16.size(), 1u) << "the loop of no bars is dropped";
    const Recorder::Recording& kept = *recorder->recordings16[0];
    EXPECT_FLOAT_EQ(kept.Quantization(), 1.0f) << "a quantisation that is no number removes all drift";
    ASSERT_EQ(kept.events.size(), 1u);
    EXPECT_EQ(kept.events[0].step, 2);
    // Each dropped event has to name its step and its reason, so a lost note can be traced in the
    // log.
    for (const char* why : {"step 3: a drift that is not a number", "step 4: a strum offset that is not a number",
                            "step 5: no notes", "step 6: an unknown event type"})
        EXPECT_TRUE(world.logs().Contains(why)) << why;
}

TEST_F(JamFile, SavingDropsLoopsOfNoLength) {
    recorder->Init(planet);
    MakeTwoRecordings();
    // One empty loop goes between the good ones and one at the end, giving a, empty, b, empty.
    // Removal thus has to work in the middle of the list as well as on its last entry.
    recorder->recordings16.insert(recorder->recordings16.begin() + 1, std::make_shared<Recorder::Recording>(0, 0, 1.0f));
    recorder->recordings16.push_back(std::make_shared<Recorder::Recording>(0, 0, 1.0f));
    recorder->SaveRecording();
    // The recorder's own list is trimmed too, not only what goes into the file.
    EXPECT_EQ(recorder->recordings16.size(), 2u);
    EXPECT_EQ(WrittenJson(), Fixture(kGolden));
}

TEST_F(JamFile, DeletingRemovesTheFileWhetherOrNotItWasLoaded) {
    recorder->Init(planet);
    MakeTwoRecordings();
    recorder->SaveRecording();
    ASSERT_TRUE(fs::exists(JamFilePath()));
    // A new run: nothing loaded yet, and entering jam mode from the planet-complete sequence deletes.
    RestartEngine(120);
    ASSERT_EQ(recorder->LoadedRecorderData(), nullptr);
    // Init has not run since the restart, so the file has to be found from the planet passed in
    // and not from the recorder's state.
    recorder->DeleteRecording(planet);
    EXPECT_FALSE(fs::exists(JamFilePath()));
    // Deleting a file that is already gone must stay quiet, as the error count below confirms.
    recorder->DeleteRecording(planet);
    EXPECT_FALSE(fs::exists(JamFilePath()));
    EXPECT_EQ(world.logs().CountOf(Engine::LogType::Error), 0);

    // And after a load it forgets the loaded record.
    recorder->Init(planet);
    recorder->LoadRecording();
    // There is no file at this point, yet the load leaves a record, so the delete below has
    // something to forget.
    ASSERT_NE(recorder->LoadedRecorderData(), nullptr);
    recorder->DeleteRecording(planet);
    EXPECT_EQ(recorder->LoadedRecorderData(), nullptr);
}

TEST_F(JamFile, AFailedWriteIsLoggedAndPlayGoesOn) {
    // Puts a directory where the file should go. With something inside, it can be neither
    // overwritten by a file nor removed by a plain delete, so the write has to fail.
    fs::create_directories(JamFilePath() / "inside");
    recorder->Init(planet);
    MakeTwoRecordings();
    EXPECT_NO_THROW(recorder->SaveRecording());
    EXPECT_EQ(world.logs().CountOf(Engine::LogType::Exception), 1);
    EXPECT_TRUE(fs::is_directory(JamFilePath() / "inside"));
    // The data meant for the file stays in memory although nothing reached the disk.
    EXPECT_EQ(recorder->SavedRecorderData()->recordings.size(), 2u);
}

TEST_F(JamFile, WithoutAPlanetNothingIsReadOrWritten) {
    recorder->Init(planet);
    MakeTwoRecordings();
    recorder->SaveRecording();
    const std::string before = ReadFile(JamFilePath());
    // Switched off, the recorder forgets the planet; a save without a new set-up writes nothing.
    recorder->SetActive(false);
    // One bar long on purpose. A loop of no length would be dropped on save anyway, and an
    // unchanged file would then prove nothing.
    recorder->recordings16.push_back(std::make_shared<Recorder::Recording>(0, 1, 1.0f));
    recorder->SaveRecording();
    EXPECT_EQ(ReadFile(JamFilePath()), before);
    EXPECT_TRUE(world.logs().Contains("no planet is set up"));

    // A planet without an id has no jam file to name.
    Zephyn::Planet* nameless = world.Create("Nameless")->AddComponent<Zephyn::Planet>();
    // Init takes a planet without an id. It is the load that logs the problem and leaves the list
    // empty.
    recorder->Init(nameless);
    recorder->LoadRecording();
    EXPECT_TRUE(recorder->recordings16.empty());
    EXPECT_TRUE(world.logs().Contains("has no id to name its jam file by"));
}

TEST_F(JamFile, ALoadedRecordingOfTheInstrumentIsTheOneTakenUp) {
    WriteFile(JamFilePath(), Fixture(kGolden));
    recorder->Init(planet);
    auto recording = recorder->PrepareRecorder(keys);
    // Compares pointers: the recorder has to go on with the loaded recording itself, so that new
    // notes land in the list that is saved, not in a copy.
    EXPECT_EQ(recording, recorder->recordings16[0]);
    EXPECT_FALSE(world.logs().Contains("did not find any saved recordings"));
    EXPECT_EQ(recording->InternalStep(), -1);
}

TEST_F(JamFile, AJamInstrumentAuthoredShorterThanABarRecordsOneBar) {
    world.WriteContent("jam/Short.asset.json",
                       R"({"type": "Zephyn.JamMode.JamModeObjectChromatic", "jamObjectName": "Short", "loopLength": 0})");
    auto* jam = Engine::Assets::Load<Zephyn::JamMode::JamModeObjectBase>("jam/Short.asset.json");
    ASSERT_NE(jam, nullptr);
    // The load raises 0 to 1. Left at 0, the instrument would make recordings of no length, which
    // are dropped both on save and on load.
    EXPECT_EQ(jam->loopLength, 1);
    EXPECT_TRUE(world.logs().Contains("loop length 0 is below one bar"));
    // Recordings refer to their instrument by index, so the new one has to be in the list before
    // the recorder is prepared for it.
    recorder->jamObjects.emplace_back(jam);
    recorder->Init(planet);
    auto recording = recorder->PrepareRecorder(jam);
    EXPECT_EQ(recording->GetLength(), 1);
    recorder->SaveRecording();
    recorder->Init(planet);
    recorder->LoadRecording();
    // The recording holds no events at all. Its length alone decides that it is kept.
    EXPECT_EQ(recorder->recordings16.size(), 1u) << "kept on save";
}

TEST(JamAsset, ANewJamInstrumentHasItsDefaults) {
    // Built directly, without an asset file or a world, so the values are those of the class
    // itself.
    Zephyn::JamMode::JamModeObjectChromatic jam;
    EXPECT_FLOAT_EQ(jam.quantization, 1.0f);
    EXPECT_EQ(jam.loopLength, 1);
    EXPECT_FLOAT_EQ(jam.volumeRange.x, 0.65f);
    EXPECT_FLOAT_EQ(jam.volumeRange.y, 0.9f);
    EXPECT_EQ(jam.quantizeRate, Metronome::TickRate::Sub16);
}

TEST_F(JamFile, InstrumentTextsFallBackToTheirNameWhenTheLookupFails) {
    // The lookup is meant to fail on this table. The fallback shows the instrument's own name,
    // TinewoodKeys, and not the entry "Keys" that was asked for.
    keys->localizedName = Engine::LocalizedString("Missing", "Keys");
    EXPECT_EQ(keys->GetInstrumentName(), "error in localized text: TinewoodKeys");
    EXPECT_EQ(keys->GetInstrumentDescription(), "error in localized text: TinewoodKeys");
}

}  // namespace
