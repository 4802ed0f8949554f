/*
 * Runs the save handler against real files in a temporary data folder and checks three things
 * after each step: the record that comes back, the log lines in order, and the bytes left on disk.
 * One table-driven test puts a prepared file in place, loads it once and compares all three with
 * its row. The fixture tests below it cover saving, queued writes, deletion, failing writes and
 * legacy files. The handler's cache, the log echo flag and the installed file layer are static and
 * outlive a test, so tests clear or restore what they depend on.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SaveTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/persist/AtomicFile.h"
#include "foundation/save/paths/FileSystem.h"

using Heddlow::SaveGameHandler;
using namespace SaveTest;

namespace {

// The exact text a saved TestSave gives: compact, fileVersion first, then the fields in the order
// Reflect visits them. The round-trip test compares it byte for byte, so reordering fields or
// changing how numbers are written breaks that test. Score 7 tells this record from the legacy one
// (5) and the caller's (111).
constexpr const char* kFileJson = "{\"fileVersion\":3,\"score\":7,\"name\":\"file\",\"tags\":[\"a\"],\"volume\":0.5}";

// The state the slot file must be in after the load. Unchanged means byte for byte, Rewritten
// means converted to the form that starts with 0xDE, and SetAside means moved to the same name
// with ".corrupt" added.
enum class After { NoFile, Unchanged, Rewritten, SetAside };

struct LoadCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* label;
    // Null: no file at all.
    Bytes (*file)();
    // When true the load is handed a record with score 111 to fall back on; otherwise it gets a
    // null pointer and has to make a record itself.
    bool withCallerRecord;
    // Expected log lines in order; a line ending in '*' matches by prefix.
    std::vector<std::string> logs;
    // Expected score of the result: 111 the caller's, 0 a new record, 7 the file's, 5 the legacy one.
    int score;
    After after;
    // A record made in memory carries version 3 as well, so only a row whose older file is
    // accepted has to give another number.
    int fileVersion = 3;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// LoadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }

class SaveHandlerLoad : public ::testing::TestWithParam<LoadCase> {};

// Each row goes through the same sequence: prepare the file, load once with the log captured,
// check the record and the log, then check what happened to the file.
TEST_P(SaveHandlerLoad, FollowsTheLoadSteps) {
    const LoadCase& c = GetParam();
    PersistTest::TempDataFolder folder("load");
    // The cache is static. An entry left by an earlier row would let the IsCached check below pass
    // even if this load had added nothing.
    SaveGameHandler::ClearCache();
    const auto path = folder.Path() / "Slot.qzv";
    Bytes original;
    // A null function and one that returns no bytes are different cases: the first leaves the path
    // absent, the second creates a file of length zero.
    if (c.file) {
        original = c.file();
        WriteBytes(path, original);
    }
    std::shared_ptr<TestSave> caller;
    if (c.withCallerRecord) {
        caller = std::make_shared<TestSave>();
        caller->score = 111;
    }

    Engine::Debug::SetEcho(false);
    // Started after the file is prepared and just before the load, so it holds the lines of this
    // load alone.
    Engine::LogCapture capture;
    std::shared_ptr<TestSave> result = SaveGameHandler::Load<TestSave>("Slot", caller);
    // The ASSERT macros return from the function on failure. A destructor turns the echo on again
    // on those early exits too, so later tests are not left with it off.
    struct EchoBack {
        ~EchoBack() { Engine::Debug::SetEcho(true); }
    } echoBack;

    // Load hands back a record even with no file and no caller's record. This has to be an ASSERT
    // because the next lines dereference the result.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->score, c.score);
    EXPECT_EQ(result->FileVersion(), c.fileVersion);
    // Falling back means returning the caller's own object, not a copy with equal fields, so the
    // pointers are compared.
    if (c.score == 111) {
        EXPECT_EQ(result, caller);
    }
    // Copied out here because the Rewritten branch loads a second time, and those lines must not
    // be counted.
    std::vector<std::string> logs = capture.Messages();
    // Stops the test on a different count, since the loop below uses one index for both lists.
    ASSERT_EQ(logs.size(), c.logs.size()) << ::testing::PrintToString(logs);
    for (size_t i = 0; i < logs.size(); ++i) {
        const std::string& want = c.logs[i];
        // For "#SaveSystem# FormatException: gzip*" everything before the star must match and the
        // rest of the logged line is free. A logged line shorter than the prefix gives a shorter
        // substring and so a mismatch, not an exception.
        if (!want.empty() && want.back() == '*') {
            EXPECT_EQ(logs[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << logs[i];
        } else {
            EXPECT_EQ(logs[i], want);
        }
    }
    // Holds for each row, including those with no file or a corrupt one: the name is cached once
    // it has been asked for.
    EXPECT_TRUE(SaveGameHandler::IsCached("Slot.qzv"));

    const bool exists = std::filesystem::exists(path);
    switch (c.after) {
        case After::NoFile: EXPECT_FALSE(exists); break;
        case After::Unchanged: EXPECT_EQ(ReadBytes(path), original); break;
        // The converted file is loaded again to show that it is readable and still holds the
        // legacy values, not just that its first byte changed.
        case After::Rewritten: {
            Bytes now = ReadBytes(path);
            ASSERT_FALSE(now.empty());
            EXPECT_EQ(now[0], 0xDE);
            // With no caller's record there is no version to compare with, so this also works for
            // the row whose file holds version 2.
            auto again = SaveGameHandler::Load<TestSave>("Slot", nullptr);
            EXPECT_EQ(again->score, c.score);
            EXPECT_EQ(again->name, "legacy");
            break;
        }
        case After::SetAside: {
            EXPECT_FALSE(exists);
            auto aside = path;
            // Appends to the file name, giving "Slot.qzv.corrupt" beside the slot. The / operator
            // would name an entry inside it instead.
            aside += ".corrupt";
            EXPECT_EQ(ReadBytes(aside), original);
            break;
        }
    }
}

Bytes Empty() { return {}; }
// The marker with nothing behind it. The load logs the file as loaded, yet gets no record from it,
// so it falls back and leaves the file where it is.
Bytes OneByte() { return {0xDE}; }
Bytes Marked() { return MarkedGzip(kFileJson); }
Bytes Plain() { return ToBytes(kFileJson); }
// The three bytes EF BB BF are the UTF-8 byte-order mark, which the reader has to skip before the
// opening brace.
Bytes PlainWithMark() { return ToBytes(std::string("\xEF\xBB\xBF") + kFileJson); }
Bytes LegacyV3() { return LegacySave(3, 5, "legacy"); }
Bytes LegacyV2() { return LegacySave(2, 5, "legacy"); }
// The space after \xDE matters: a hex escape takes in all hex digits that follow it, so a letter
// from a to f there would become part of the number.
Bytes MarkerThenGarbage() { return ToBytes("\xDE not gzip at all"); }
// Keeps the marker and the start of the gzip stream but cuts it in the middle, so the failure
// comes while unpacking.
Bytes Truncated() {
    Bytes b = MarkedGzip(kFileJson);
    b.resize(b.size() / 2);
    return b;
}
Bytes Garbage() { return ToBytes("hello"); }
// Valid JSON whose root is an array, so it parses but cannot fill a record.
Bytes JsonArray() { return ToBytes("[1,2]"); }
Bytes MarkedNonJson() { return MarkedGzip("\x00\x01 binary"); }
// Unpacks to 32 * 1024 * 1024 + 1 = 33,554,433 spaces, one byte over 32 MiB, while the file itself
// stays small because a run of one character compresses very well. The static keeps the result, so
// the compression runs once.
Bytes Oversized() {
    static const Bytes bomb = [] {
        Bytes out{0xDE};
        Bytes packed = Engine::Gzip::Compress(Bytes((32u << 20) + 1, ' '), 9);
        out.insert(out.end(), packed.begin(), packed.end());
        return out;
    }();
    return bomb;
}

// The shared log lines, which the rows list in the order the load writes them. Loading comes first
// in each row, and exist comes second wherever there is a file.
const std::string kLoading = "#SaveSystem# loading Slot";
const std::string kExist = "#SaveSystem# Slot exist";
const std::string kLoaded = "#SaveSystem# loaded Slot";
const std::string kLoadedSave = "#SaveSystem# loaded save Slot.qzv";
const std::string kNull = "#SaveSystem# savedata is null";
const std::string kCorrupt = "#SaveSystem# couldn't load save file, empty or corrupt";
const std::string kClosed = "#SaveSystem# ObjectDisposedException: Cannot access a closed Stream.";

// Some patterns hold across the rows. The null line ends those where neither the file nor the
// caller gave a record, and the corrupt line goes with SetAside. A damaged file that starts with
// the marker logs the closed stream line, while one without it is also tried as a legacy save and
// logs a SerializationException. TruncatedGzip without a record shows both endings: six lines, a
// new record with score 0, and the file moved aside.
INSTANTIATE_TEST_SUITE_P(
    Branches, SaveHandlerLoad,
    ::testing::Values(
        LoadCase{"NoFileNoRecord", nullptr, false, {kLoading, kNull}, 0, After::NoFile},
        LoadCase{"NoFileWithRecord", nullptr, true, {kLoading}, 111, After::NoFile},
        LoadCase{"EmptyFile", Empty, true, {kLoading, kExist, "#SaveSystem# nothing in file"}, 111, After::Unchanged},
        LoadCase{"EmptyFileNoRecord", Empty, false, {kLoading, kExist, "#SaveSystem# nothing in file", kNull}, 0,
                 After::Unchanged},
        LoadCase{"OneByte", OneByte, true, {kLoading, kExist, kLoaded}, 111, After::Unchanged},
        LoadCase{"OneByteNoRecord", OneByte, false, {kLoading, kExist, kLoaded, kNull}, 0, After::Unchanged},
        LoadCase{"MarkerAndGzip", Marked, true, {kLoading, kExist, kLoaded, kLoadedSave}, 7, After::Unchanged},
        LoadCase{"PlainJson", Plain, false, {kLoading, kExist, kLoaded, kLoadedSave}, 7, After::Unchanged},
        LoadCase{"PlainJsonWithByteOrderMark", PlainWithMark, true, {kLoading, kExist, kLoaded, kLoadedSave}, 7,
                 After::Unchanged},
        LoadCase{"Legacy",
                 LegacyV3,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: *", "#SaveSystem# saving to file Slot.qzv",
                  kLoadedSave},
                 5,
                 After::Rewritten},
        // Refused by the version check: the caller's record, and the file is not rewritten.
        LoadCase{"LegacyOlderVersion",
                 LegacyV2,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: *", "#SaveSystem# save file deprecated Slot.qzv"},
                 111,
                 After::Unchanged},
        // Without a caller's record there is nothing to compare with: accepted as stored.
        LoadCase{"LegacyOlderVersionNoRecord",
                 LegacyV2,
                 false,
                 {kLoading, kExist, "#SaveSystem# FormatException: *", "#SaveSystem# saving to file Slot.qzv",
                  kLoadedSave},
                 5,
                 After::Rewritten,
                 2},
        LoadCase{"MarkerThenGarbage",
                 MarkerThenGarbage,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: gzip*", kClosed, kCorrupt},
                 111,
                 After::SetAside},
        LoadCase{"TruncatedGzip",
                 Truncated,
                 false,
                 {kLoading, kExist, "#SaveSystem# FormatException: gzip*", kClosed, kCorrupt, kNull},
                 0,
                 After::SetAside},
        LoadCase{"MarkerAndGzipOfNonJson",
                 MarkedNonJson,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: JSON*", kClosed, kCorrupt},
                 111,
                 After::SetAside},
        LoadCase{"OverTheSizeCap",
                 Oversized,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: gzip: uncompressed data exceeds*", kClosed,
                  kCorrupt},
                 111,
                 After::SetAside},
        LoadCase{"NeitherReader",
                 Garbage,
                 true,
                 {kLoading, kExist, "#SaveSystem# FormatException: JSON*", "#SaveSystem# SerializationException: *",
                  kCorrupt},
                 111,
                 After::SetAside},
        LoadCase{"JsonThatIsNotARecord",
                 JsonArray,
                 false,
                 {kLoading, kExist, "#SaveSystem# FormatException: JSON*", "#SaveSystem# SerializationException: *",
                  kCorrupt, kNull},
                 0,
                 After::SetAside}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.label); });

// The folder is a member, so it exists before SetUp runs and goes away after TearDown. The
// handler's files are expected directly under it.
class SaveHandler : public ::testing::Test {
protected:
    void SetUp() override {
        SaveGameHandler::ClearCache();
        Engine::Debug::SetEcho(false);
    }
    void TearDown() override { Engine::Debug::SetEcho(true); }
    PersistTest::TempDataFolder folder{"handler"};
};

TEST_F(SaveHandler, WritesTheMarkerThenGzipOfCompactJsonAndReadsItBack) {
    TestSave record;
    record.score = 7;
    record.name = "file";
    record.tags = {"a"};
    // 0.5 has an exact binary form, so it can be compared with == after the round trip and is
    // written as plain 0.5.
    record.volume = 0.5f;
    Engine::LogCapture capture;
    SaveGameHandler::Save("Slot", record);
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"#SaveSystem# saving to file Slot.qzv"});
    // Save runs the hook on the caller's own record, and just once.
    EXPECT_EQ(record.beforeHooks, 1);

    Bytes bytes = ReadBytes(folder.Path() / "Slot.qzv");
    ASSERT_GT(bytes.size(), 1u);
    EXPECT_EQ(bytes[0], 0xDE);
    // The marker is not part of the gzip stream, so unpacking starts at the second byte. The last
    // argument bounds the unpacked size at 1 MiB.
    Bytes json = Engine::Gzip::Decompress(std::span(bytes).subspan(1), 1 << 20);
    EXPECT_EQ(std::string(json.begin(), json.end()), kFileJson);

    auto loaded = SaveGameHandler::Load<TestSave>("Slot", std::make_shared<TestSave>());
    EXPECT_EQ(loaded->score, 7);
    EXPECT_EQ(loaded->name, "file");
    EXPECT_EQ(loaded->tags, std::vector<std::string>{"a"});
    EXPECT_EQ(loaded->volume, 0.5f);
    EXPECT_EQ(loaded->FileVersion(), 3);
    // Counted on the loaded object, which starts at zero, so the hook ran once during this load.
    EXPECT_EQ(loaded->afterHooks, 1);
    // The write goes through a temporary file beside the target, and a successful save must not
    // leave it behind.
    EXPECT_FALSE(std::filesystem::exists(Engine::AtomicFile::TemporaryPath(folder.Path() / "Slot.qzv")));
}

TEST_F(SaveHandler, SavedFileReadsWithTheSystemsGzipAndPython) {
    // The shell's "command -v" returns non-zero when a program is absent. The test is then
    // skipped, because a machine without these tools says nothing about the save format.
    if (std::system("command -v gzip >/dev/null 2>&1") != 0 || std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gzip or python3 is not installed";
    TestSave record;
    record.score = -42;
    // Holds a two-byte UTF-8 character, quotes and a newline. The first must be written as it is
    // and the other two escaped, or the byte comparison in the script fails.
    record.name = "caf\xC3\xA9 \"quoted\"\n";
    record.tags = {"x", ""};
    // 0.1f widened to double is about 0.10000000149, which is not equal to Python's 0.1. The
    // script's check passes only if the float is written with its shortest text, 0.1.
    record.volume = 0.1f;
    SaveGameHandler::Save("Outside", record);
    Bytes bytes = ReadBytes(folder.Path() / "Outside.qzv");
    // The gzip tool does not know the marker byte, so the body is written out without it.
    WriteBytes(folder.Path() / "body.gz", Bytes(bytes.begin() + 1, bytes.end()));
    const std::string dir = folder.Path().string();
    ASSERT_EQ(std::system(("gzip -dc '" + dir + "/body.gz' > '" + dir + "/body.json'").c_str()), 0);
    // Checks that there is no byte-order mark, that the keys are in order and the values right,
    // then dumps the parsed data again in compact form and expects the very same bytes. The
    // doubled backslashes leave the escapes for Python to read.
    const std::string script =
        "import json,sys\n"
        "raw=open(sys.argv[1],'rb').read()\n"
        "assert not raw.startswith(b'\\xef\\xbb\\xbf')\n"
        "d=json.loads(raw.decode('utf-8'))\n"
        "assert list(d)==['fileVersion','score','name','tags','volume'], list(d)\n"
        "assert d['fileVersion']==3 and d['score']==-42 and d['name']=='caf\\u00e9 \"quoted\"\\n'\n"
        "assert d['tags']==['x',''] and d['volume']==0.1\n"
        "assert json.dumps(d,separators=(',',':'),ensure_ascii=False).encode('utf-8')==raw\n";
    WriteBytes(folder.Path() / "check.py", ToBytes(script));
    EXPECT_EQ(std::system(("python3 '" + dir + "/check.py' '" + dir + "/body.json'").c_str()), 0);
}

// Reading a plain file does not convert it. Only a legacy save is rewritten by a load; plain JSON
// waits for an explicit Save.
TEST_F(SaveHandler, PlainJsonStaysPlainUntilTheNextSave) {
    WriteBytes(folder.Path() / "Slot.qzv", ToBytes(kFileJson));
    auto loaded = SaveGameHandler::Load<TestSave>("Slot", nullptr);
    EXPECT_EQ(ReadBytes(folder.Path() / "Slot.qzv"), ToBytes(kFileJson));
    SaveGameHandler::Save("Slot", *loaded);
    EXPECT_EQ(ReadBytes(folder.Path() / "Slot.qzv").at(0), 0xDE);
}

TEST_F(SaveHandler, AFolderWhereTheFileShouldBeIsLeftAlone) {
    // The inner folder makes it non-empty, so the test can see that neither the load nor the save
    // removed or replaced anything.
    std::filesystem::create_directories(folder.Path() / "Slot.qzv" / "inside");
    Engine::LogCapture capture;
    auto caller = std::make_shared<TestSave>();
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", caller), caller);
    EXPECT_EQ(capture.CountOf(Engine::LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("Slot.qzv is a folder"));
    // The folder does not count as an existing save, so the load goes on as if there were no file,
    // apart from the single warning.
    EXPECT_FALSE(capture.Contains("exist"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Slot.qzv" / "inside"));
    // Saving over it fails to the caller and leaves it too.
    TestSave record;
    EXPECT_THROW(SaveGameHandler::Save("Slot", record), Engine::IOException);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Slot.qzv" / "inside"));
}

TEST_F(SaveHandler, AFailedWriteLeavesTheOldFile) {
    TestSave record;
    record.score = 1;
    SaveGameHandler::Save("Slot", record);
    const Bytes before = ReadBytes(folder.Path() / "Slot.qzv");
    // A folder at the temporary path stops the save before it can touch the slot file, so the
    // first save must survive byte for byte.
    std::filesystem::create_directory(Engine::AtomicFile::TemporaryPath(folder.Path() / "Slot.qzv"));
    record.score = 2;
    EXPECT_THROW(SaveGameHandler::Save("Slot", record), Engine::IOException);
    EXPECT_EQ(ReadBytes(folder.Path() / "Slot.qzv"), before);
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", nullptr)->score, 1);
}

// The first load moves its file away, so the second write creates a new one. Setting that aside
// must overwrite the earlier ".corrupt" copy, not fail on it or pick another name.
TEST_F(SaveHandler, CorruptCopyIsReplacedByTheNext) {
    const auto path = folder.Path() / "Slot.qzv";
    auto aside = path;
    aside += ".corrupt";
    WriteBytes(path, ToBytes("first bad"));
    SaveGameHandler::Load<TestSave>("Slot", nullptr);
    WriteBytes(path, ToBytes("second bad"));
    SaveGameHandler::Load<TestSave>("Slot", nullptr);
    EXPECT_EQ(ReadBytes(aside), ToBytes("second bad"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveHandler, DeleteDropsTheCacheEntryAndTheFile) {
    TestSave record;
    SaveGameHandler::Save("Cached", record);
    EXPECT_TRUE(SaveGameHandler::IsCached("Cached.qzv"));
    SaveGameHandler::Delete("Cached");
    EXPECT_FALSE(SaveGameHandler::IsCached("Cached.qzv"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Cached.qzv"));

    // A name never saved or loaded: its file goes, the cache stays as it was.
    WriteBytes(folder.Path() / "Stray.qzv", ToBytes("x"));
    SaveGameHandler::Delete("Stray");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Stray.qzv"));
    EXPECT_FALSE(SaveGameHandler::IsCached("Stray.qzv"));
    // Deleting a name with no file and no cache entry must not throw.
    SaveGameHandler::Delete("Nothing");
    EXPECT_EQ(SaveGameHandler::GetFileName("Nothing"), "Nothing.qzv");
}

// A file layer that notes which save files it was asked to read and write.
class RecordingFileSystem : public SimpleIO::FileSystem {
public:
    // Holds file names without folders, so the expected list does not depend on where the
    // temporary folder is.
    std::vector<std::string> calls;
    // Notes the length argument, which is the number of bytes meant to reach the file, then lets
    // the real layer do the write.
    void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::int64_t length) override {
        calls.push_back("write " + std::filesystem::path(path).filename().string() + " " + std::to_string(length));
        FileSystem::WriteAllBytes(path, bytes, length);
    }
    std::vector<std::uint8_t> ReadAllBytes(const std::string& path) override {
        calls.push_back("read " + std::filesystem::path(path).filename().string());
        return FileSystem::ReadAllBytes(path);
    }
};

TEST_F(SaveHandler, EveryFileGoesThroughTheInstalledFileLayer) {
    auto layer = std::make_shared<RecordingFileSystem>();
    SimpleIO::SPath::SetFileSystem(layer);
    // The layer is static, so it must be taken out even when a check or a call ends the test
    // early; otherwise later tests would go on using it.
    struct Restore {
        ~Restore() { SimpleIO::SPath::SetFileSystem(nullptr); }
    } restore;
    TestSave record;
    record.score = 3;
    SaveGameHandler::Save("Slot", record);
    // The compressed size is not known beforehand, so it is read from the disk and compared with
    // the length the layer was given.
    const std::string written = std::to_string(std::filesystem::file_size(folder.Path() / "Slot.qzv"));
    record.score = 4;
    SaveGameHandler::QueueSave("Queued", record);
    // The queued file has to be complete before its size is taken and before the list of calls is
    // compared.
    SaveGameHandler::WaitForWrites();
    const std::string queued = std::to_string(std::filesystem::file_size(folder.Path() / "Queued.qzv"));
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Queued", nullptr)->score, 4);
    // The copies kept beside a file too: a legacy save is kept before it is rewritten.
    const Bytes legacy = LegacyV3();
    // Written directly and not through the layer, so it adds no entry to the calls.
    WriteBytes(folder.Path() / "Old.qzv", legacy);
    SaveGameHandler::Load<TestSave>("Old", nullptr);
    // The whole list is compared, so an extra read or write fails too. The ".legacy" copy must
    // come before the rewrite of Old.qzv.
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"write Slot.qzv " + written, "write Queued.qzv " + queued,
                                                      "read Queued.qzv", "read Old.qzv",
                                                      "write Old.qzv.legacy " + std::to_string(legacy.size()),
                                                      "write Old.qzv " + std::to_string(std::filesystem::file_size(
                                                                             folder.Path() / "Old.qzv"))}));
}

// The root of a legacy file must be the record asked for, known by its own class name, so that a
// record moved to another namespace or class between releases still loads.
TEST_F(SaveHandler, ALegacyRootOfAnotherClassIsATypeError) {
    struct Case {
        const char* className;
        bool accepted;
    };
    // The part after the last '.' or '+' has to be exactly TestSave. "Zephyn.Outer+TestSave" gives
    // TestSave and passes, "Zephyn.TestSave.Data" gives Data and is refused, and TestSaveOld shows
    // that a matching beginning is not enough.
    const std::vector<Case> cases = {{"Zephyn.TestSave", true},       {"Zephyn.Saves.TestSave", true},
                                     {"Zephyn.Outer+TestSave", true}, {"TestSave", true},
                                     {"Zephyn.PathMove", false},      {"Zephyn.TestSaveOld", false},
                                     {"Zephyn.TestSave.Data", false}};
    const auto path = folder.Path() / "Slot.qzv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const Bytes original = LegacySave(3, 5, "legacy", c.className);
        // Puts the slot back for each class name, since the previous round either converted the
        // file or moved it aside.
        WriteBytes(path, original);
        auto caller = std::make_shared<TestSave>();
        caller->score = 111;
        Engine::LogCapture capture;
        auto result = SaveGameHandler::Load<TestSave>("Slot", caller);
        if (c.accepted) {
            EXPECT_EQ(result->score, 5);
            EXPECT_EQ(ReadBytes(path).at(0), 0xDE);
        } else {
            // A wrong class is handled like a corrupt file: the caller's record comes back and the
            // untouched bytes move to ".corrupt".
            EXPECT_EQ(result, caller);
            EXPECT_TRUE(capture.Contains("#SaveSystem# InvalidCastException: Unable to cast object of type '" +
                                         std::string(c.className) + "' to type 'TestSave'."))
                << ::testing::PrintToString(capture.Messages());
            EXPECT_TRUE(capture.Contains("#SaveSystem# couldn't load save file, empty or corrupt"));
            EXPECT_FALSE(std::filesystem::exists(path));
            auto aside = path;
            aside += ".corrupt";
            EXPECT_EQ(ReadBytes(aside), original);
        }
    }
}

TEST_F(SaveHandler, ALegacyFileIsKeptBeforeItIsRewritten) {
    const auto path = folder.Path() / "Slot.qzv";
    auto kept = path;
    kept += ".legacy";
    const Bytes original = LegacyV3();
    WriteBytes(path, original);
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", nullptr)->score, 5);
    EXPECT_EQ(ReadBytes(kept), original);
    EXPECT_EQ(ReadBytes(path).at(0), 0xDE);

    // No copy, no rewrite: the legacy file stays the only copy, and still loads next time.
    std::filesystem::remove(kept);
    // A non-empty folder where the copy should go makes the copy fail. The record must still load,
    // but the rewrite has to be given up.
    std::filesystem::create_directories(kept / "in the way");
    WriteBytes(path, original);
    Engine::LogCapture capture;
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", nullptr)->score, 5);
    EXPECT_EQ(capture.CountOf(Engine::LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("#SaveSystem# could not keep a copy of Slot.qzv"));
    EXPECT_FALSE(capture.Contains("#SaveSystem# saving to file"));
    EXPECT_EQ(ReadBytes(path), original);
}

// A small file of empty list elements must not expand into gigabytes: past the bound the file is
// refused as corrupt.
TEST_F(SaveHandler, AFileWithTooManyListElementsIsRefusedAsCorrupt) {
    std::string json = "{\"fileVersion\":3,\"score\":7,\"tags\":[";
    // One element over the limit, so the list is refused by the smallest possible margin.
    const size_t count = Engine::RecordJson::MaxListElements + 1;
    // Each element after the first adds three characters, a comma and two quotes, so the text
    // comes to about 3 MB.
    json.reserve(json.size() + count * 3);
    for (size_t i = 0; i < count; ++i) json += i ? ",\"\"" : "\"\"";
    json += "]}";
    const Bytes file = MarkedGzip(json);
    // Shows that the size of the file gives no warning: less than 64 KiB on disk unpacks to the 3
    // MB of text, and each element would become a string object.
    ASSERT_LT(file.size(), 64u * 1024u);
    const auto path = folder.Path() / "Slot.qzv";
    WriteBytes(path, file);
    auto caller = std::make_shared<TestSave>();
    Engine::LogCapture capture;
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", caller), caller);
    EXPECT_TRUE(capture.Contains("more than 1000000 list elements"));
    EXPECT_TRUE(capture.Contains("#SaveSystem# couldn't load save file, empty or corrupt"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveHandler, QueuedSavesAreSeenByEveryLaterCall) {
    const auto path = folder.Path() / "Slot.qzv";
    TestSave record;
    record.score = 1;
    Engine::LogCapture capture;
    SaveGameHandler::QueueSave("Slot", record);
    // The line is logged by QueueSave itself, before anything waits for the write.
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"#SaveSystem# saving to file Slot.qzv"});
    // The hook has already run on the caller's record when QueueSave returns.
    EXPECT_EQ(record.beforeHooks, 1);
    // A load waits for the queue, so it reads what was queued.
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", nullptr)->score, 1);
    // The newest of several queued saves is what stays, and a plain save is not overtaken by them.
    for (int score = 2; score <= 5; ++score) {
        record.score = score;
        SaveGameHandler::QueueSave("Slot", record);
    }
    // Saves 2 to 5 may still be waiting here. The direct save must end up last, so the load below
    // has to see 6 and not 5.
    record.score = 6;
    SaveGameHandler::Save("Slot", record);
    EXPECT_EQ(SaveGameHandler::Load<TestSave>("Slot", nullptr)->score, 6);
    for (int score = 7; score <= 9; ++score) {
        record.score = score;
        SaveGameHandler::QueueSave("Slot", record);
    }
    SaveGameHandler::WaitForWrites();
    Bytes bytes = ReadBytes(path);
    Bytes json = Engine::Gzip::Decompress(std::span(bytes).subspan(1), 1 << 20);
    // The comma ends the number, so a score such as 90 would not match.
    EXPECT_NE(std::string(json.begin(), json.end()).find("\"score\":9,"), std::string::npos);
    // A delete is not undone by a write queued before it.
    SaveGameHandler::QueueSave("Slot", record);
    // The write queued just before must not bring the file back after the delete, even once the
    // queue has been waited for.
    SaveGameHandler::Delete("Slot");
    SaveGameHandler::WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveHandler, AFailedQueuedWriteIsLoggedWhenTheQueueIsWaitedFor) {
    std::filesystem::create_directories(folder.Path() / "Slot.qzv" / "inside");
    TestSave record;
    Engine::LogCapture capture;
    // The folder in the way makes the write fail, but the caller of QueueSave is not told by an
    // exception. The failure is logged by the time WaitForWrites returns.
    EXPECT_NO_THROW(SaveGameHandler::QueueSave("Slot", record));
    SaveGameHandler::WaitForWrites();
    EXPECT_EQ(capture.CountOf(Engine::LogType::Exception), 1);
    EXPECT_TRUE(capture.Contains("IOException: Access to the path"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Slot.qzv" / "inside"));
    // The queue forgets a failure once it has logged it, so a second wait adds nothing.
    SaveGameHandler::WaitForWrites();
    EXPECT_EQ(capture.CountOf(Engine::LogType::Exception), 1) << "each failure is told once";
}

}  // namespace
