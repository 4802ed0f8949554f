/*
 * Checks the lower layers of saving on their own: preferences, one file on disk, and the two
 * containers that turn into JSON. The tests that touch the disk first make a temporary data folder
 * of their own, so the files and values they expect to be missing really are. The container tests
 * work purely in memory, comparing exact JSON texts and then reading them back. Failure paths
 * count as much as round trips: defaults, refused texts and thrown exceptions are all pinned down.
 */
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/persist/RecordJson.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/save/GameUser.h"
#include "foundation/save/KeyContainer.h"
#include "foundation/save/KeyValuePairContainer.h"
#include "foundation/save/MountPoint.h"
#include "foundation/save/SaveFile.h"

using namespace SaveTest;

TEST(GamePrefs, DefaultsThenStoredValues) {
    PersistTest::TempDataFolder folder("gameprefs");
    EXPECT_EQ(GamePrefs::GetInt("NoSave", 0), 0);
    GamePrefs::SetInt("NoSave", 1);
    EXPECT_EQ(GamePrefs::GetInt("NoSave", 0), 1);
    GamePrefs::SetString("ZephynSettings", "{\"fileVersion\":3}");
    GamePrefs::SetFloat("f", 2.5f);
    // The reads below must still find what was set before the reload. 2.5 has an exact binary
    // form, so plain equality holds.
    Engine::PreferenceStore::Reload();
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", ""), "{\"fileVersion\":3}");
    EXPECT_EQ(GamePrefs::GetFloat("f", 0), 2.5f);
    // Starts at a value that is neither 0 nor the default 9, so the check also proves that the
    // callback has run by the time the call returns.
    int seen = -1;
    GamePrefs::InternalGetInt("missing", 9, [&seen](int v) { seen = v; });
    EXPECT_EQ(seen, 9);
}

TEST(SaveFile, StreamsLoadSaveAndDelete) {
    PersistTest::TempDataFolder folder("savefile");
    SaveFile file("sub/one.bin");
    EXPECT_EQ(file.Filename, MountPoint::GetFilepath("sub/one.bin"));
    EXPECT_EQ(file.Filename.ToString(), (folder.Path() / "sub" / "one.bin").string());
    file.Save();  // no stream yet: nothing
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sub"));
    EXPECT_THROW(file.Load(), Engine::IOException);

    // The folder "sub" does not exist yet, as checked above, so this save has to create it along
    // with the file.
    file.Stream().Write(ToBytes("abc"));
    file.Save();
    EXPECT_EQ(ReadBytes(folder.Path() / "sub" / "one.bin"), ToBytes("abc"));
    MemoryStream& first = file.Load();
    EXPECT_EQ(first.Position(), 0);
    // Loading again must give a stream at its start with the whole 3 bytes, and that stream
    // becomes the current one.
    MemoryStream& second = file.Load();
    EXPECT_EQ(second.Position(), 0);
    EXPECT_EQ(second.Length(), 3);
    EXPECT_EQ(file.CurrentStream(), &second);

    file.Delete();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sub" / "one.bin"));
    // Deleting what is already gone must pass quietly.
    file.Delete();
    // A folder at the path goes with its contents.
    std::filesystem::create_directories(folder.Path() / "sub" / "one.bin" / "x");
    file.Delete();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "sub" / "one.bin"));
}

TEST(MountPoint, SavesTheFirstBytesAndLoadsThem) {
    PersistTest::TempDataFolder folder("mount");
    auto path = MountPoint::InternalGetFilePath("deep/er/f.bin");
    Bytes bytes = ToBytes("0123456789");
    MountPoint::Save(path, bytes, 4);
    EXPECT_EQ(MountPoint::Load(path), ToBytes("0123"));
    // 11 is more than the 10 bytes given. The refusal must leave the earlier 4 bytes on disk as
    // they were.
    EXPECT_THROW(MountPoint::Save(path, bytes, 11), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(MountPoint::Load(path), ToBytes("0123"));
}

TEST(KeyValuePairContainer, TypedValuesAsTexts) {
    KeyValuePairContainer map;
    EXPECT_TRUE(map.Set("half", 0.5f));
    EXPECT_TRUE(map.Set("n", -12));
    EXPECT_TRUE(map.Set("yes", true));
    EXPECT_TRUE(map.Set("s", "text"));
    EXPECT_EQ(*map.Find("half"), "0.5");
    EXPECT_EQ(*map.Find("yes"), "True");

    float f = 0;
    EXPECT_TRUE(map.TryGet("half", f, 1.0f));
    EXPECT_EQ(f, 0.5f);
    int i = 0;
    // "0.5" is no whole number, so the call fails and hands out the default 3 instead of a
    // truncated 0.
    EXPECT_FALSE(map.TryGet("half", i, 3));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(map.TryGet("n", i, 0));
    EXPECT_EQ(i, -12);
    bool b = false;
    EXPECT_TRUE(map.TryGet("yes", b, false));
    EXPECT_TRUE(b);
    std::string s;
    EXPECT_TRUE(map.TryGet("half", s, std::string()));
    EXPECT_EQ(s, "0.5");
    EXPECT_FALSE(map.TryGet("missing", s, std::string("d")));
    EXPECT_EQ(s, "d");

    // Outer spaces, an exponent, a bare leading point and a plus sign are accepted; infinity, a
    // decimal comma and an empty text are not.
    const std::pair<const char*, bool> floats[] = {{" 1.5e3 ", true}, {"-.25", true}, {"+2", true},
                                                   {"inf", false},    {"1,5", false}, {"", false}};
    for (auto [text, ok] : floats) {
        map.Set("t", std::string(text));
        EXPECT_EQ(map.TryGet("t", f, 7.0f), ok) << text;
    }
    map.Set("t", std::string("  fAlSe "));
    EXPECT_TRUE(map.TryGet("t", b, true));
    EXPECT_FALSE(b);
    // Beyond the 32-bit limit of 2147483647, so it must be refused, not wrapped.
    map.Set("t", std::string("99999999999"));
    EXPECT_FALSE(map.TryGet("t", i, 1));
}

TEST(KeyValuePairContainer, SerialisesAsEntriesInInsertionOrder) {
    KeyValuePairContainer map;
    map.Set("b", 1);
    map.Set("a", std::string("x"));
    // Setting a key again replaces its value but keeps its place: "b" still comes first, now with
    // "2".
    map.Set("b", 2);
    std::string json = Engine::RecordJson::ToJson(map);
    EXPECT_EQ(json, "{\"entries\":[{\"key\":\"b\",\"value\":\"2\"},{\"key\":\"a\",\"value\":\"x\"}]}");
    KeyValuePairContainer read;
    Engine::RecordJson::FromJsonOverwrite(json, read);
    EXPECT_EQ(read.Items(), map.Items());
    EXPECT_EQ(Engine::RecordJson::ToJson(KeyValuePairContainer{} = KeyValuePairContainer{}), "{\"entries\":[]}");

    // Unlike a repeated Set, a key repeated in the JSON is an error.
    KeyValuePairContainer twice;
    EXPECT_THROW(Engine::RecordJson::FromJsonOverwrite(
                     "{\"entries\":[{\"key\":\"k\",\"value\":\"1\"},{\"key\":\"k\",\"value\":\"2\"}]}", twice),
                 Engine::ArgumentException);
}

TEST(KeyContainer, SetSerialisesAsAList) {
    KeyContainer empty;
    EXPECT_EQ(Engine::RecordJson::ToJson(empty), "{\"entries\":[]}");
    KeyContainer back;
    Engine::RecordJson::FromJsonOverwrite("{\"entries\":[]}", back);
    EXPECT_EQ(back.Count(), 0u);

    KeyContainer keys({"x", "y", "x"});
    EXPECT_EQ(keys.Count(), 2u);
    EXPECT_EQ(Engine::RecordJson::ToJson(keys), "{\"entries\":[\"x\",\"y\"]}");
    keys.Remove("x");
    EXPECT_EQ(Engine::RecordJson::ToJson(keys), "{\"entries\":[\"y\"]}");
    KeyContainer read;
    // Here a repeated entry is dropped without an error, and the first occurrences keep their
    // order.
    Engine::RecordJson::FromJsonOverwrite("{\"entries\":[\"a\",\"b\",\"a\"]}", read);
    EXPECT_EQ(read.Members(), (std::vector<std::string>{"a", "b"}));
}

TEST(GameUser, InstanceIsKeptInitializeIsNot) {
    GameUser& first = GameUser::Instance();
    EXPECT_EQ(&GameUser::Instance(), &first);
    // The fresh object lives until the comparison, so differing addresses do mean two separate
    // objects.
    auto fresh = GameUser::Initialize();
    EXPECT_NE(fresh.get(), &first);
}
