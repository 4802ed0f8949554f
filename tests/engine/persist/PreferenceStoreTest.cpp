#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "PersistTempFolder.h"
#include "engine/core/Debug.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/PreferenceStore.h"

using Engine::PreferenceStore;

namespace {
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(PreferenceStore, ValuesKeepTheirKindAndSurviveAReload) {
    PersistTest::TempDataFolder folder("prefs");
    EXPECT_EQ(PreferenceStore::GetInt("NoSave", 0), 0);
    EXPECT_FALSE(PreferenceStore::HasKey("NoSave"));
    PreferenceStore::SetInt("NoSave", 1);
    PreferenceStore::SetFloat("volume", 0.1f);
    PreferenceStore::SetString("ZephynSettings", "{\"fileVersion\":3}\n\xC3\xA9");
    EXPECT_EQ(PreferenceStore::GetInt("NoSave", 0), 1);

    // Every change is on disk before the call returns: drop the memory and read the file.
    PreferenceStore::Reload();
    EXPECT_TRUE(PreferenceStore::HasKey("NoSave"));
    EXPECT_EQ(PreferenceStore::GetInt("NoSave", 0), 1);
    EXPECT_EQ(PreferenceStore::GetFloat("volume", 0), 0.1f);
    EXPECT_EQ(PreferenceStore::GetString("ZephynSettings", ""), "{\"fileVersion\":3}\n\xC3\xA9");
    // Another kind under the same key answers the default.
    EXPECT_EQ(PreferenceStore::GetString("NoSave", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetInt("volume", 7), 7);

    PreferenceStore::SetString("NoSave", "text now");
    PreferenceStore::DeleteKey("volume");
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("NoSave", 5), 5);
    EXPECT_EQ(PreferenceStore::GetString("NoSave", ""), "text now");
    EXPECT_FALSE(PreferenceStore::HasKey("volume"));

    PreferenceStore::DeleteAll();
    PreferenceStore::Save();
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("NoSave"));
    EXPECT_FALSE(PreferenceStore::HasKey("ZephynSettings"));
    EXPECT_FALSE(std::filesystem::exists(Engine::AtomicFile::TemporaryPath(PreferenceStore::FilePath())));
}

TEST(PreferenceStore, FileIsPlainJson) {
    PersistTest::TempDataFolder folder("prefs-json");
    PreferenceStore::SetInt("a", 2);
    PreferenceStore::SetString("b", "x");
    EXPECT_EQ(PreferenceStore::FilePath(), folder.Path() / "prefs.json");
    auto json = nlohmann::json::parse(ReadFile(folder.Path() / "prefs.json"));
    EXPECT_EQ(json["a"]["int"], 2);
    EXPECT_EQ(json["b"]["string"], "x");
}

TEST(PreferenceStore, CorruptFileIsLoggedKeptAsideAndReplacedByAnEmptyStore) {
    const std::string corrupt[] = {"", "{\"a\":", "[1,2]", std::string("\0\0", 2)};
    for (const std::string& text : corrupt) {
        PersistTest::TempDataFolder folder("prefs-bad");
        {
            std::ofstream out(folder.Path() / "prefs.json", std::ios::binary);
            out << text;
        }
        Engine::LogCapture capture;
        EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
        EXPECT_EQ(capture.CountOf(Engine::LogType::Error), 1) << text;
        EXPECT_EQ(ReadFile(folder.Path() / "prefs.json.corrupt"), text);
        PreferenceStore::SetInt("a", 1);
        PreferenceStore::Reload();
        EXPECT_EQ(PreferenceStore::GetInt("a", 0), 1);
    }
}

TEST(PreferenceStore, FollowsTheDataFolder) {
    PersistTest::TempDataFolder first("prefs-one");
    PreferenceStore::SetInt("k", 1);
    {
        PersistTest::TempDataFolder second("prefs-two");
        EXPECT_FALSE(PreferenceStore::HasKey("k"));
        PreferenceStore::SetInt("k", 2);
    }
    Engine::PersistentData::SetPath(first.Path());
    EXPECT_EQ(PreferenceStore::GetInt("k", 0), 1);
}
