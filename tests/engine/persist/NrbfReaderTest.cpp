// The legacy save reader against streams written by the old runtime's own serialiser (the
// fixtures, made by tools/legacy-fixtures) and against hostile streams built or edited here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/persist/NrbfReader.h"
#include "engine/persist/NrbfRecord.h"

namespace {

using Engine::Nrbf::Document;
using Engine::Nrbf::Limits;
using Engine::Nrbf::Parse;
using Engine::Nrbf::ReadOptions;
using Engine::Nrbf::ReadRecord;
using Engine::Nrbf::Value;
using Bytes = std::vector<uint8_t>;

// The path comes from ZEPHYN_SOURCE_DIR, not from the working directory. A missing file is
// recorded as a failure but does not stop the test: the caller gets empty bytes, which Parse then
// refuses.
Bytes LoadFixture(const std::string& name) {
    std::ifstream file(std::string(ZEPHYN_SOURCE_DIR) + "/tests/engine/persist/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// For streams that must parse. On failure it records the parser's message and returns an empty
// Document, so the calling test carries on with that.
Document ParseOrFail(const Bytes& bytes) {
    std::string error;
    auto document = Parse(bytes, &error);
    EXPECT_TRUE(document.has_value()) << error;
    return document ? std::move(*document) : Document();
}

// Plain records shaped like the game's, declared the way the game declares its own.
struct SaveData {
    // A field is read from the stream only if Reflect names it. baseHooks is not named, so it
    // counts hook calls and nothing else.
    int fileVersion = 3;
    int baseHooks = 0;
    template <class V>
    void Reflect(V& v) {
        v("fileVersion", fileVersion);
    }
    // Runs after the fields are filled and overwrites the version that was read, so a stored 2
    // ends up as 3.
    void OnAfterDeserialize() {
        ++baseHooks;
        fileVersion = 3;
    }
};

// The stream stores the number, so the values must stay as given, gaps included: Bronze is 10, not
// 3.
enum class PuzzleCompletionStates : int32_t { None = 0, Silver = 1, Gold = 2, Bronze = 10 };

struct PathPoint {
    // The names passed to Reflect must match the member names in the stream, leading underscore
    // included. The fixed-size arrays hold two components each.
    std::array<int32_t, 2> _position{};
    std::array<int32_t, 2> _direction{};
    bool isTurn = false;
    bool isTeleportIn = false;
    bool isTeleportOut = false;
    bool isPuzzleConnection = false;
    bool isPuzzleConnectionIn = false;
    template <class V>
    void Reflect(V& v) {
        v("_position", _position);
        v("_direction", _direction);
        v("isTurn", isTurn);
        v("isTeleportIn", isTeleportIn);
        v("isTeleportOut", isTeleportOut);
        v("isPuzzleConnection", isPuzzleConnection);
        v("isPuzzleConnectionIn", isPuzzleConnectionIn);
    }
};

struct PathMove {
    bool didAction = false;
    std::vector<PathPoint> pathPoints;
    template <class V>
    void Reflect(V& v) {
        v("didAction", didAction);
        v("pathPoints", pathPoints);
    }
};

// One level of wrapping that mirrors the stream: each list entry is an object whose only member is
// the path move.
struct PuzzleSolutionAction {
    PathMove pathMove;
    template <class V>
    void Reflect(V& v) {
        v("pathMove", pathMove);
    }
};

struct PuzzleSolutionSave {
    std::string puzzleID;
    std::vector<PuzzleSolutionAction> puzzleSolutionActions;
    bool isComplete = false;
    PuzzleCompletionStates puzzleScore = PuzzleCompletionStates::None;
    template <class V>
    void Reflect(V& v) {
        v("puzzleID", puzzleID);
        v("puzzleSolutionActions", puzzleSolutionActions);
        v("isComplete", isComplete);
        v("puzzleScore", puzzleScore);
    }
};

// Most flags start as false but firstPlay starts as true, so a test has to set it to false first
// to show that a true came from the stream.
struct GameProgressSave : SaveData {
    bool didCompleteIntro = false;
    bool firstPlay = true;
    bool didCompleteAPuzzle = false;
    bool didCompleteAPlanet = false;
    bool didCompleteASystem = false;
    std::vector<std::string> completedSunSystems;
    std::vector<std::string> completedPlanets;
    std::vector<std::string> fullyCompletedPlanets;
    std::vector<std::string> unlockedInstruments;
    std::vector<std::string> unlockedCutScenes;
    // Pointers let a null entry keep its place in the list as an empty pointer; a list of plain
    // values could not tell it from a default record.
    std::vector<std::shared_ptr<PuzzleSolutionSave>> puzzleSolutions;
    int ownHooks = 0;
    template <class V>
    void Reflect(V& v) {
        // The base fields are reached only through this call; without it fileVersion would never
        // be read.
        SaveData::Reflect(v);
        v("didCompleteIntro", didCompleteIntro);
        v("firstPlay", firstPlay);
        v("didCompleteAPuzzle", didCompleteAPuzzle);
        v("didCompleteAPlanet", didCompleteAPlanet);
        v("didCompleteASystem", didCompleteASystem);
        v("completedSunSystems", completedSunSystems);
        v("completedPlanets", completedPlanets);
        v("fullyCompletedPlanets", fullyCompletedPlanets);
        v("unlockedInstruments", unlockedInstruments);
        v("unlockedCutScenes", unlockedCutScenes);
        v("puzzleSolutions", puzzleSolutions);
    }
    // This hides the base hook instead of overriding it, so it has to call the base itself. The
    // two counters show that a read runs each hook exactly once: a reader that also called the
    // base hook directly would push baseHooks to 2.
    void OnAfterDeserialize() {
        ++ownHooks;
        SaveData::OnAfterDeserialize();
    }
};

enum class EventTypes { NoteOn = 0, NoteOff = 1, NoteDown = 2 };
enum class Mode : int32_t { Record = 0, Stopped = 1, Playback = 2 };

struct SerializedPosition {
    float x = 0;
    float y = 0;
    template <class V>
    void Reflect(V& v) {
        v("x", x);
        v("y", y);
    }
};

// Mixes the kinds of member a reader must handle inside a list element: plain numbers, an enum,
// lists of primitives and a nested record.
struct Event {
    int step = 0;
    EventTypes state = EventTypes::NoteOn;
    std::vector<int> notes;
    double drift = 0;
    std::vector<double> chordStrum;
    SerializedPosition position;
    float value = 0;
    float volume = 0;
    template <class V>
    void Reflect(V& v) {
        v("step", step);
        v("state", state);
        v("notes", notes);
        v("drift", drift);
        v("chordStrum", chordStrum);
        v("position", position);
        v("value", value);
        v("volume", volume);
    }
};

// recorderMode starts as Record, the zero value, while the jam fixture holds Playback and Stopped,
// so a skipped enum would show.
struct Recording {
    std::vector<Event> events;
    Mode recorderMode = Mode::Record;
    int jamObjectIndex = 0;
    int _loopLength = 0;
    float _quantization = 0;
    template <class V>
    void Reflect(V& v) {
        v("events", events);
        v("recorderMode", recorderMode);
        v("jamObjectIndex", jamObjectIndex);
        v("_loopLength", _loopLength);
        v("_quantization", _quantization);
    }
};

struct RecorderJamSave : SaveData {
    std::vector<Recording> recordings;
    template <class V>
    void Reflect(V& v) {
        SaveData::Reflect(v);
        v("recordings", recordings);
    }
};

// The class name that the root object must have; a root of another class fails the read. The hooks
// stay on by default. In .NET type names a plus sign joins a nested class to the one around it.
const ReadOptions kProgress{"Zephyn.GameProgressSave"};
const ReadOptions kJam{"Zephyn.JamMode.Recorder+RecorderJamSave"};

TEST(NrbfReader, FreshProgressRecordReadsAsWritten) {
    Document document = ParseOrFail(LoadFixture("progress_fresh.bin"));
    const Value& root = document.Root();
    EXPECT_EQ(root.ClassName(), "Zephyn.GameProgressSave");
    EXPECT_TRUE(root.LibraryName().starts_with("MakeFixtures"));

    GameProgressSave save;
    // Both values are set to differ from the stream beforehand, so the checks below prove that the
    // read overwrote them.
    save.firstPlay = false;
    save.unlockedCutScenes = {"left over"};
    std::string error;
    ASSERT_TRUE(ReadRecord(root, save, kProgress, &error)) << error;
    EXPECT_EQ(save.fileVersion, 3);
    EXPECT_TRUE(save.firstPlay);
    EXPECT_FALSE(save.didCompleteIntro);
    EXPECT_FALSE(save.didCompleteASystem);
    // An empty list in the stream replaces what the record held.
    EXPECT_TRUE(save.unlockedCutScenes.empty());
    EXPECT_TRUE(save.puzzleSolutions.empty());
    EXPECT_EQ(save.ownHooks, 1);
    EXPECT_EQ(save.baseHooks, 1);
}

// An ASSERT in here leaves only this helper, so the caller's own checks still run. List sizes are
// asserted before indexing, because a short list would otherwise be read past its end.
void ExpectPopulated(const GameProgressSave& save) {
    EXPECT_TRUE(save.didCompleteIntro);
    EXPECT_FALSE(save.firstPlay);
    EXPECT_TRUE(save.didCompleteAPuzzle);
    EXPECT_TRUE(save.didCompleteAPlanet);
    EXPECT_FALSE(save.didCompleteASystem);
    EXPECT_TRUE(save.completedSunSystems.empty());
    EXPECT_EQ(save.completedPlanets, (std::vector<std::string>{"planet-07", "planet-12"}));
    EXPECT_EQ(save.fullyCompletedPlanets, (std::vector<std::string>{"planet-07"}));
    // Three items in a list whose backing array holds four.
    EXPECT_EQ(save.unlockedInstruments, (std::vector<std::string>{"Marimba", "Kalimba", "Hang"}));
    EXPECT_EQ(save.unlockedCutScenes, (std::vector<std::string>{"planet-07"}));

    ASSERT_EQ(save.puzzleSolutions.size(), 3u);
    ASSERT_TRUE(save.puzzleSolutions[0]);
    EXPECT_FALSE(save.puzzleSolutions[1]) << "a null entry stays empty";
    ASSERT_TRUE(save.puzzleSolutions[2]);

    const PuzzleSolutionSave& loop = *save.puzzleSolutions[0];
    EXPECT_EQ(loop.puzzleID, "planet-07-Puzzle (3)");
    EXPECT_TRUE(loop.isComplete);
    EXPECT_EQ(loop.puzzleScore, PuzzleCompletionStates::Gold);
    ASSERT_EQ(loop.puzzleSolutionActions.size(), 3u);
    // The three moves hold one, two and three points, so mixing up the nested lists would show in
    // the sizes.
    const auto& first = loop.puzzleSolutionActions[0].pathMove;
    const auto& last = loop.puzzleSolutionActions[2].pathMove;
    EXPECT_TRUE(first.didAction);
    ASSERT_EQ(first.pathPoints.size(), 1u);
    ASSERT_EQ(loop.puzzleSolutionActions[1].pathMove.pathPoints.size(), 2u);
    ASSERT_EQ(last.pathPoints.size(), 3u);
    EXPECT_EQ(first.pathPoints[0]._position, (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(first.pathPoints[0]._direction, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(loop.puzzleSolutionActions[1].pathMove.pathPoints[1]._position, (std::array<int32_t, 2>{3, 2}));
    EXPECT_TRUE(loop.puzzleSolutionActions[1].pathMove.pathPoints[1].isTurn);
    EXPECT_EQ(last.pathPoints[0]._direction, (std::array<int32_t, 2>{0, -1}));
    EXPECT_TRUE(last.pathPoints[1].isTeleportIn);
    EXPECT_FALSE(last.pathPoints[1].isTeleportOut);
    // The loop's start point was one shared object; it reads back as equal values.
    EXPECT_EQ(last.pathPoints[2]._position, first.pathPoints[0]._position);

    const PuzzleSolutionSave& untouched = *save.puzzleSolutions[2];
    EXPECT_EQ(untouched.puzzleID, "planet-12-Puzzle");
    EXPECT_TRUE(untouched.puzzleSolutionActions.empty()) << "a null list keeps the default";
    EXPECT_FALSE(untouched.isComplete);
    EXPECT_EQ(untouched.puzzleScore, PuzzleCompletionStates::Bronze);
}

// Reads the same document into two records, one with hooks and one without, which also shows that
// reading leaves the document usable.
void ExpectPopulatedRead(const Document& document) {
    GameProgressSave save;
    std::string error;
    ASSERT_TRUE(ReadRecord(document.Root(), save, kProgress, &error)) << error;
    ExpectPopulated(save);
    // The base class's private field arrives as "SaveData+fileVersion"; the hook restamps it.
    EXPECT_EQ(save.fileVersion, 3);
    EXPECT_EQ(save.ownHooks, 1);
    EXPECT_EQ(save.baseHooks, 1);

    // An empty class name skips the root check and false turns the hooks off. The stored version 2
    // differs from the default 3, so it can only have come from the stream.
    GameProgressSave asStored;
    ASSERT_TRUE(ReadRecord(document.Root(), asStored, ReadOptions{"", false}, &error)) << error;
    EXPECT_EQ(asStored.fileVersion, 2) << "without the hooks the stored version is kept";
    EXPECT_EQ(asStored.ownHooks + asStored.baseHooks, 0);
}

TEST(NrbfReader, PopulatedProgressRecordReadsAsWritten) {
    ExpectPopulatedRead(ParseOrFail(LoadFixture("progress_populated.bin")));
}

TEST(NrbfReader, UntypedRecordsReadWithTheirMemberTypes) {
    // The same record written without member types: its bare primitives need the class layouts.
    Bytes untyped = LoadFixture("progress_untyped.bin");
    std::string error;
    // Without layouts the parser cannot know how many bytes a bare primitive takes, so it must
    // refuse the stream instead of guessing.
    EXPECT_FALSE(Parse(untyped, &error));
    EXPECT_FALSE(error.empty());

    using Engine::Nrbf::PrimitiveType;
    // An empty optional marks a member that arrives as a record of its own; a set one gives the
    // type of a bare primitive.
    constexpr std::optional<PrimitiveType> kRecord;
    constexpr std::optional<PrimitiveType> kBool = PrimitiveType::Boolean;
    constexpr std::optional<PrimitiveType> kInt = PrimitiveType::Int32;
    // Maps a class name to its member kinds in stream order. A wrong kind or a swapped pair would
    // shift the reading of the bytes that follow. GameProgressSave, for example, has its flags
    // first, then its lists as records, and the base class's version number last. An enum is a
    // class of its own with one Int32.
    const Engine::Nrbf::UntypedMembers members = {
        {"Zephyn.GameProgressSave",
         {kBool, kBool, kBool, kBool, kBool, kRecord, kRecord, kRecord, kRecord, kRecord, kRecord, kInt}},
        {"System.Collections.Generic.List`1", {kRecord, kInt, kInt}},
        {"Zephyn.PuzzlePathController+PuzzleSolutionSave", {kRecord, kRecord, kBool, kRecord}},
        {"Zephyn.GameProgressSave+PuzzleCompletionStates", {kInt}},
        {"Zephyn.PuzzlePathController+PuzzleSolutionAction", {kRecord}},
        {"Zephyn.PuzzlePathController+PathMove", {kBool, kRecord}},
        {"Zephyn.PuzzlePathController+PathPoint", {kRecord, kRecord, kBool, kBool, kBool, kBool, kBool}},
    };
    Limits limits;
    // Limits keeps only a pointer to the table, so the table must stay alive until Parse returns.
    limits.untypedMembers = &members;
    auto document = Parse(untyped, limits, &error);
    ASSERT_TRUE(document) << error;
    ExpectPopulatedRead(*document);
}

// Compares addresses, not contents: an object that the stream refers to twice must be one Value in
// the tree, while distinct objects stay apart.
TEST(NrbfReader, SharedObjectsAreOneValue) {
    Document document = ParseOrFail(LoadFixture("progress_populated.bin"));
    const Value* solutions = document.Root().FindMember("puzzleSolutions");
    ASSERT_TRUE(solutions);
    // A stored list is an object whose elements sit in its _items member, so each list on the way
    // down takes two lookups.
    const Value& loop = solutions->FindMember("_items")->At(0);
    const Value& actions = loop.FindMember("puzzleSolutionActions")->FindMember("_items")->At(0);
    ASSERT_TRUE(actions.IsObject());
    // Finds the first path point of the given action. The reference return type matters: a plain
    // auto return would copy the Value, and comparing addresses would then prove nothing.
    auto points = [&](size_t action) -> const Value& {
        return loop.FindMember("puzzleSolutionActions")
            ->FindMember("_items")
            ->At(action)
            .FindMember("pathMove")
            ->FindMember("pathPoints")
            ->FindMember("_items")
            ->At(0);
    };
    const Value& start = points(0);
    // The third point of the third action closes the loop, so it must be the very object the path
    // started from.
    const Value& closing = loop.FindMember("puzzleSolutionActions")
                               ->FindMember("_items")
                               ->At(2)
                               .FindMember("pathMove")
                               ->FindMember("pathPoints")
                               ->FindMember("_items")
                               ->At(2);
    EXPECT_EQ(&start, &closing);
    EXPECT_EQ(start.ClassName(), "Zephyn.PuzzlePathController+PathPoint");
    // Guards against the opposite mistake, where separate points would all resolve to one object.
    EXPECT_NE(&points(1), &start);
}

TEST(NrbfReader, JamRecordWithTwoRecordings) {
    Document document = ParseOrFail(LoadFixture("jam_two_recordings.bin"));
    RecorderJamSave save;
    std::string error;
    ASSERT_TRUE(ReadRecord(document.Root(), save, kJam, &error)) << error;
    // The two recordings differ in mode, index, loop length and event count, so values read into
    // the wrong one would be noticed.
    ASSERT_EQ(save.recordings.size(), 2u);

    const Recording& a = save.recordings[0];
    EXPECT_EQ(a.recorderMode, Mode::Playback);
    EXPECT_EQ(a.jamObjectIndex, 0);
    EXPECT_EQ(a._loopLength, 1);
    EXPECT_FLOAT_EQ(a._quantization, 0.5f);
    ASSERT_EQ(a.events.size(), 3u);
    EXPECT_EQ(a.events[0].step, 0);
    EXPECT_EQ(a.events[0].state, EventTypes::NoteOn);
    EXPECT_EQ(a.events[0].notes, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(a.events[0].position.x, 120.5f);
    EXPECT_FLOAT_EQ(a.events[0].position.y, 340.25f);
    EXPECT_FLOAT_EQ(a.events[0].volume, 0.8f);
    EXPECT_EQ(a.events[1].state, EventTypes::NoteOff);
    EXPECT_DOUBLE_EQ(a.events[1].drift, 0.0125);
    EXPECT_EQ(a.events[2].step, 8);
    // A list of several notes next to a list of one checks that each event gets its own length.
    EXPECT_EQ(a.events[2].notes, (std::vector<int>{0, 2, 4}));
    // The stored doubles need no conversion, so they are compared exactly.
    EXPECT_EQ(a.events[2].chordStrum, (std::vector<double>{0.0, 0.01, 0.02}));
    EXPECT_DOUBLE_EQ(a.events[2].drift, -0.003);
    EXPECT_FLOAT_EQ(a.events[2].value, -1.0f);

    const Recording& b = save.recordings[1];
    EXPECT_EQ(b.recorderMode, Mode::Stopped);
    EXPECT_EQ(b.jamObjectIndex, 3);
    EXPECT_EQ(b._loopLength, 2);
    EXPECT_FLOAT_EQ(b._quantization, 1.0f);
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(b.events[0].step, 31);
    EXPECT_EQ(b.events[0].state, EventTypes::NoteDown);
    EXPECT_FLOAT_EQ(b.events[0].position.x, 5.0f);
}

// Has one field for each kind that maps to a plain C++ type. The character, decimal, date, grid
// and sparse array are left out of Reflect, and the test reads those from the Value tree directly.
struct AllKinds {
    bool aBool = false;
    uint8_t aByte = 0;
    int8_t aSByte = 0;
    int16_t aShort = 0;
    int32_t anInt = 0;
    int64_t aLong = 0;
    uint16_t aUShort = 0;
    uint32_t aUInt = 0;
    uint64_t aULong = 0;
    float aSingle = 0;
    double aDouble = 0;
    int64_t aSpan = 0;
    // Starts non-empty so that the test can tell a field that was left alone from one overwritten
    // with an empty string.
    std::string noText = "kept";
    std::string text;
    int32_t boxed = 0;
    std::vector<std::vector<int>> jagged;
    std::vector<std::string> names;
    // .NET stores an auto-property under a generated field name, <Ticks>k__BackingField, so the
    // plain name here must be matched to that form.
    int64_t Ticks = 0;
    template <class V>
    void Reflect(V& v) {
        v("aBool", aBool);
        v("aByte", aByte);
        v("aSByte", aSByte);
        v("aShort", aShort);
        v("anInt", anInt);
        v("aLong", aLong);
        v("aUShort", aUShort);
        v("aUInt", aUInt);
        v("aULong", aULong);
        v("aSingle", aSingle);
        v("aDouble", aDouble);
        v("aSpan", aSpan);
        v("noText", noText);
        v("text", text);
        v("boxed", boxed);
        v("jagged", jagged);
        v("names", names);
        v("Ticks", Ticks);
    }
};

TEST(NrbfReader, EveryPrimitiveAndArrayKind) {
    Document document = ParseOrFail(LoadFixture("all_kinds.bin"));
    const Value& root = document.Root();
    AllKinds all;
    std::string error;
    ASSERT_TRUE(ReadRecord(root, all, &error)) << error;
    EXPECT_TRUE(all.aBool);
    // 200 does not fit a signed byte, nor do the other unsigned values fit their signed types, so
    // reading one with the wrong sign would give a negative number.
    EXPECT_EQ(all.aByte, 200);
    EXPECT_EQ(all.aSByte, -100);
    EXPECT_EQ(all.aShort, -12345);
    EXPECT_EQ(all.anInt, -2000000000);
    EXPECT_EQ(all.aLong, -9000000000000000000);
    EXPECT_EQ(all.aUShort, 65000);
    EXPECT_EQ(all.aUInt, 4000000000u);
    EXPECT_EQ(all.aULong, 18000000000000000000ull);
    EXPECT_EQ(all.aSingle, 1.5f);
    EXPECT_EQ(all.aDouble, -2.25);
    EXPECT_EQ(all.aSpan, 900000000);
    EXPECT_EQ(all.noText, "kept");
    // Seven characters take ten bytes in UTF-8, so a reader that took the length prefix as a
    // character count would stop short.
    EXPECT_EQ(all.text, "Sch\u00f6n \u2603");
    EXPECT_EQ(all.boxed, 42);
    // The empty middle row must keep its place between the other two.
    EXPECT_EQ(all.jagged, (std::vector<std::vector<int>>{{7}, {}, {8, 9}}));
    EXPECT_EQ(all.names, (std::vector<std::string>{"a", "", "", "a"}));
    EXPECT_EQ(all.Ticks, 77) << "auto-property backing field";

    EXPECT_EQ(root.FindMember("aChar")->AsChar(), 0xE9u);
    // The text form keeps the decimal digits as stored, whereas a double could only come near
    // 12.345.
    EXPECT_EQ(root.FindMember("aDecimal")->Text(), "12.345");
    const Value& date = *root.FindMember("aDate");
    // A .NET date packs its kind into the top two bits of the same 64-bit number as the ticks.
    // They must be split off, or the tick count would be far too large; kind 1 is UTC.
    EXPECT_EQ(date.AsTicks(), 636881729660000000);
    EXPECT_EQ(date.DateTimeKind(), 1);
    const Value& grid = *root.FindMember("grid");
    // The elements of a grid are numbered through in one sequence: 2 * 3 gives six, and index 5 is
    // the last.
    EXPECT_EQ(grid.Lengths(), (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(grid.Count(), 6u);
    EXPECT_EQ(grid.At(5).AsInt64(), 6);
    const Value& names = *root.FindMember("names");
    EXPECT_EQ(&names.At(0), &names.At(3)) << "a repeated string is one shared value";
    const Value& sparse = *root.FindMember("sparse");
    // Nulls between the two texts must take up their slots, or the last text would not land at
    // index 299.
    ASSERT_EQ(sparse.Count(), 300u);
    EXPECT_EQ(sparse.At(0).Text(), "first");
    EXPECT_TRUE(sparse.At(150).IsNull());
    EXPECT_EQ(sparse.At(299).Text(), "last");
}

// Declares the score as a bool where the stream holds an enum object; puzzleID matches, so only
// the second field can fail.
struct WrongScore {
    std::string puzzleID;
    bool puzzleScore = false;
    template <class V>
    void Reflect(V& v) {
        v("puzzleID", puzzleID);
        v("puzzleScore", puzzleScore);
    }
};
struct WrongList {
    std::vector<WrongScore> puzzleSolutions;
    template <class V>
    void Reflect(V& v) {
        v("puzzleSolutions", puzzleSolutions);
    }
};
struct TextAsNumber {
    int completedPlanets = 0;
    template <class V>
    void Reflect(V& v) {
        v("completedPlanets", completedPlanets);
    }
};
// An Int32 may be read into a smaller type only if its value fits, and -2000000000 does not fit 8
// bits.
struct NarrowInteger {
    int8_t anInt = 0;
    template <class V>
    void Reflect(V& v) {
        v("anInt", anInt);
    }
};
struct GridAsList {
    std::vector<int> grid;
    template <class V>
    void Reflect(V& v) {
        v("grid", grid);
    }
};

TEST(NrbfReader, MismatchedFieldTypesFailTheRead) {
    Document document = ParseOrFail(LoadFixture("progress_populated.bin"));
    std::string error;
    WrongList wrongList;
    EXPECT_FALSE(ReadRecord(document.Root(), wrongList, &error));
    // The message gives the full path to the field: member, list index, member. The exact
    // comparisons further down also show that a new failure replaces the old text in error instead
    // of adding to it.
    EXPECT_EQ(error,
              "puzzleSolutions[0].puzzleScore: expected a Boolean, found "
              "Zephyn.GameProgressSave+PuzzleCompletionStates");
    TextAsNumber textAsNumber;
    EXPECT_FALSE(ReadRecord(document.Root(), textAsNumber, &error));
    EXPECT_NE(error.find("completedPlanets"), std::string::npos) << error;

    Document all = ParseOrFail(LoadFixture("all_kinds.bin"));
    NarrowInteger narrow;
    EXPECT_FALSE(ReadRecord(all.Root(), narrow, &error));
    EXPECT_EQ(error, "anInt: -2000000000 is out of range");
    GridAsList grid;
    // A two-dimensional array must not be flattened silently into a vector.
    EXPECT_FALSE(ReadRecord(all.Root(), grid, &error));
    EXPECT_NE(error.find("one-dimensional"), std::string::npos) << error;
}

TEST(NrbfReader, WrongRootTypeIsRefused) {
    std::string error;
    GameProgressSave save;
    Document jam = ParseOrFail(LoadFixture("jam_two_recordings.bin"));
    EXPECT_FALSE(ReadRecord(jam.Root(), save, kProgress, &error));
    EXPECT_EQ(error, "expected an instance of Zephyn.GameProgressSave, found Zephyn.JamMode.Recorder+RecorderJamSave");

    // A lone string is a valid document, so it parses; only reading it as a record is refused. No
    // class name is passed here, so the refusal comes from the kind of the root.
    Document text = ParseOrFail(LoadFixture("root_string.bin"));
    EXPECT_EQ(text.Root().Text(), "GameProgressSave");
    EXPECT_FALSE(ReadRecord(text.Root(), save, &error));
    EXPECT_EQ(error, "expected a class instance, found String");
}

// Builds streams by hand for the faults the old serialiser never writes.
struct Stream {
    // The builder methods append to this and return the stream itself, so a whole record can be
    // written as one chain.
    Bytes bytes;
    Stream& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Stream& I32(int32_t v) {
        // Writes the lowest byte first. The cast to unsigned keeps the shifts well defined for
        // negative numbers: -1 becomes four bytes of FF.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Text(const std::string& text) {
        // The length fits one byte only below 128, because the format uses the top bit to say that
        // another length byte follows. Longer text would need more bytes than this writes.
        U8(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Record kind 0, then the id of the root object, the header id and the format version 1.0. The
    // root need not exist, which the missing root case makes use of.
    Stream& Header(int32_t root) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // An array of two references to the object with id next.
    Stream& PairOf(int32_t id, int32_t next) { return U8(16).I32(id).I32(2).U8(9).I32(next).U8(9).I32(next); }
};

// Takes the bytes by value, so the original stays intact for the next case. It overwrites without
// inserting, so the edit must fit within the existing length.
Bytes Edited(Bytes bytes, size_t at, std::initializer_list<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(NrbfReader, HostileStreamsAreRefused) {
    Bytes populated = LoadFixture("progress_populated.bin");
    Bytes rootString = LoadFixture("root_string.bin");
    // The edits below rely on offset 22 being the string's length byte: 17 header bytes, 1 for the
    // record kind and 4 for the id come before it. After it follow 16 characters and the end byte,
    // 40 in total.
    ASSERT_EQ(rootString.size(), 40u);

    Stream shared;
    shared.Header(1);
    // Each array refers twice to the next, so the leaf is reached along 2^40 paths although the
    // stream has fewer than 800 bytes and 41 objects. A limit on objects would not stop this; the
    // expanded size has to be counted.
    for (int32_t id = 1; id <= 40; ++id) shared.PairOf(id, id + 1);
    shared.U8(6).I32(41).Text("leaf").U8(11);

    Stream deep;
    deep.Header(1);
    // Each one-element array holds the next one directly, which nests 100 levels against a limit
    // of 64. The null after the loop fills the innermost array.
    for (int32_t id = 1; id <= 100; ++id) deep.U8(16).I32(id).I32(1);
    deep.U8(10).U8(11);

    // expected is a fragment of the error message, so a case passes only if the stream is refused
    // for the intended reason.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* expected;
    };
    // Sizes claimed by a stream must be checked before they are used. The Int32 array claims
    // 0x7FFFFFFF * 4 = 8589934588 bytes, more than 32 bits can hold, and the grid claims 65536 *
    // 65536 = 2^32 elements, which would wrap to 0 in 32 bits. The null run of 3 is one more than
    // its array of 2 can take.
    const Case cases[] = {
        {"empty", {}, "header"},
        {"truncated", Bytes(populated.begin(), populated.begin() + populated.size() / 2), "only"},
        {"without end record", Bytes(populated.begin(), populated.end() - 1), "only 0 are left"},
        {"string length past the end", Edited(rootString, 22, {0x7F}), "needs 127 bytes"},
        {"length of six bytes", Edited(rootString, 22, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "31-bit"},
        {"reference cycle", LoadFixture("cycle.bin"), "cycle"},
        {"text starting with a zero byte", Stream().U8(0).Text("{\"fileVersion\":3,\"firstPlay\":true}").bytes,
         "format version"},
        {"method call", Stream().Header(0).U8(21).I32(0x12).Text("Save").bytes, "method call"},
        {"method return", Stream().Header(0).U8(22).I32(0x12).bytes, "method call"},
        {"unknown record kind", Stream().Header(1).U8(0x30).bytes, "record type 48"},
        {"huge primitive array", Stream().Header(1).U8(15).I32(1).I32(0x7FFFFFFF).U8(8).I32(5).U8(11).bytes,
         "needs 8589934588 bytes"},
        {"huge array of nulls",
         Stream().Header(1).U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).U8(11).bytes, "values"},
        {"huge grid",
         Stream().Header(1).U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(2).U8(13).U8(255).U8(11).bytes,
         "values"},
        {"negative array length", Stream().Header(1).U8(17).I32(1).I32(-1).U8(11).bytes, "negative"},
        {"nulls past the array end", Stream().Header(1).U8(16).I32(1).I32(2).U8(13).U8(3).U8(11).bytes, "nulls"},
        {"unknown primitive type", Stream().Header(1).U8(16).I32(1).I32(1).U8(8).U8(4).U8(11).bytes,
         "primitive type 4"},
        {"undefined reference", Stream().Header(1).U8(16).I32(1).I32(1).U8(9).I32(7).U8(11).bytes, "object 7"},
        {"missing root", Stream().Header(9).U8(6).I32(1).Text("x").U8(11).bytes, "root object 9"},
        {"duplicate id", Stream().Header(1).U8(6).I32(1).Text("x").U8(6).I32(1).Text("y").U8(11).bytes, "twice"},
        {"undeclared library", Stream().Header(1).U8(5).I32(1).Text("C").I32(0).I32(3).U8(11).bytes, "library id 3"},
        {"shared references expanding", shared.bytes, "expand"},
        {"nesting too deep", deep.bytes, "deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for each case, so a message from an earlier one cannot satisfy the check.
        std::string error;
        auto document = Parse(c.bytes, &error);
        EXPECT_FALSE(document.has_value());
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(NrbfReader, ObjectLimitIsHonoured) {
    Bytes populated = LoadFixture("progress_populated.bin");
    std::string error;
    Limits small;
    small.maxObjects = 10;
    EXPECT_FALSE(Parse(populated, small, &error));
    EXPECT_NE(error.find("more than 10 objects"), std::string::npos) << error;
    // The default limits accept the same bytes, which shows that the count alone caused the
    // refusal above.
    auto full = Parse(populated, Limits{}, &error);
    ASSERT_TRUE(full) << error;
    EXPECT_GT(full->ObjectCount(), 10u);
}

// Touches every value, so a dangling or wrong pointer shows under the sanitisers.
size_t Walk(const Value& value) {
    // Counts visits, not distinct objects: a shared value is counted once for every path that
    // leads to it. The recursion ends because Parse refuses cycles and limits the nesting.
    size_t count = 1;
    (void)value.Describe();
    (void)value.Text().size();
    (void)value.AsInt64();
    for (size_t i = 0; i < value.Count(); ++i) {
        (void)value.MemberName(i);
        count += Walk(value.At(i));
    }
    return count;
}

TEST(NrbfReader, DamagedFixturesNeverCrash) {
    // A fixed seed produces the same damage on each run, so a failure can be repeated.
    std::mt19937 random(20190314);
    for (const char* name :
         {"progress_populated.bin", "jam_two_recordings.bin", "all_kinds.bin", "progress_untyped.bin"}) {
        SCOPED_TRACE(name);
        Bytes good = LoadFixture(name);
        // Every truncation is refused: the end record is the last byte.
        for (size_t length = 0; length < good.size(); ++length) {
            std::string error;
            // The span covers a prefix of the good bytes without copying them. The loop stops
            // before the full length, which would parse.
            EXPECT_FALSE(Parse(std::span<const uint8_t>(good.data(), length), &error)) << length;
            EXPECT_FALSE(error.empty());
        }
        // Random damage either parses to a walkable tree or is refused with a reason.
        for (int round = 0; round < 1500; ++round) {
            Bytes damaged = good;
            // One to four edits, which may hit the same place or write the value already there. A
            // damaged stream can therefore still be valid, and both outcomes are accepted.
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            std::string error;
            auto document = Parse(damaged, &error);
            if (!document) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            // The limit applies to the expanded tree, so this fails if shared values slip past the
            // parser's count. Walk includes the root itself.
            EXPECT_LE(Walk(document->Root()), Limits{}.maxValues + 1);
            // Whether these reads succeed does not matter, as the root may be of another class or
            // hold altered members; they only have to return without crashing.
            GameProgressSave progress;
            RecorderJamSave jam;
            (void)ReadRecord(document->Root(), progress);
            (void)ReadRecord(document->Root(), jam);
        }
    }
}

}  // namespace
