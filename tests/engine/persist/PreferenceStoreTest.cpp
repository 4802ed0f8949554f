#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Runs check in a child process that has no right to read other users' files (root gives up its
// own first), so a mode-000 file is as unreadable as it is for a player. The child's exit code.
int RunUnprivileged(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        Engine::Debug::SetEcho(false);
        Engine::PreferenceStore::Reload();
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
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

// A file that cannot be read is not a corrupt one: it is left exactly as it is, and the run goes
// on with defaults in memory.
TEST(PreferenceStore, AnUnreadableFileIsLeftAloneAndTheStoreRunsOnDefaults) {
    PersistTest::TempDataFolder folder("prefs-unreadable");
    const auto file = folder.Path() / "prefs.json";
    const std::string stored = "{\"a\":{\"int\":9}}";
    WriteFile(file, stored);
    ::chmod(file.c_str(), 0);
    // The child can neither read the file nor, since the folder is open to it, be kept from
    // replacing it by anything but the store itself.
    ::chmod(folder.Path().c_str(), 0777);
    const int code = RunUnprivileged([] {
        Engine::LogCapture capture;
        bool ok = PreferenceStore::GetInt("a", 4) == 4;
        ok = ok && capture.CountOf(Engine::LogType::Error) == 1 && capture.Contains("could not read");
        PreferenceStore::SetInt("a", 1);
        PreferenceStore::SetString("b", "x");
        PreferenceStore::Save();
        ok = ok && PreferenceStore::GetInt("a", 0) == 1 && PreferenceStore::GetString("b", "") == "x";
        return ok && capture.CountOf(Engine::LogType::Error) == 1;
    });
    EXPECT_EQ(code, 0);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(ReadFile(file), stored);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.json.corrupt"));
}

TEST(PreferenceStore, AFolderInPlaceOfTheFileIsLeftAlone) {
    PersistTest::TempDataFolder folder("prefs-folder");
    std::filesystem::create_directories(folder.Path() / "prefs.json" / "inside");
    Engine::LogCapture capture;
    EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::Save();
    EXPECT_EQ(PreferenceStore::GetInt("a", 0), 1);
    EXPECT_EQ(capture.CountOf(Engine::LogType::Error), 1) << ::testing::PrintToString(capture.Messages());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "prefs.json" / "inside"));
}

// Each corrupt file gets a copy of its own; a file no copy can be kept of is not replaced.
TEST(PreferenceStore, EveryCorruptFileKeepsItsOwnCopy) {
    PersistTest::TempDataFolder folder("prefs-copies");
    const auto file = folder.Path() / "prefs.json";
    // The first copy, then .2 and on.
    const auto copy = [&](int n) {
        std::string name = "prefs.json.corrupt";
        if (n > 1) {
            name += '.';
            name += std::to_string(n);
        }
        return folder.Path() / name;
    };
    WriteFile(file, "first {");
    EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
    WriteFile(file, "second {");
    PreferenceStore::Reload();
    Engine::LogCapture capture;
    EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
    EXPECT_TRUE(capture.Contains("kept as prefs.json.corrupt.2"));
    EXPECT_EQ(ReadFile(copy(1)), "first {");
    EXPECT_EQ(ReadFile(copy(2)), "second {");
    PreferenceStore::SetInt("a", 1);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["a"]["int"], 1);

    // Every name taken: the corrupt file stays, and nothing is written over it this run.
    for (int n = 3; n <= 100; ++n) WriteFile(copy(n), "old");
    WriteFile(file, "third {");
    PreferenceStore::Reload();
    capture.Clear();
    EXPECT_EQ(PreferenceStore::GetInt("a", 4), 4);
    EXPECT_TRUE(capture.Contains("no copy of it could be kept"));
    PreferenceStore::SetInt("a", 2);
    EXPECT_EQ(PreferenceStore::GetInt("a", 0), 2);
    EXPECT_EQ(ReadFile(file), "third {");
    EXPECT_EQ(ReadFile(copy(1)), "first {");
}

// Values no int or float holds (written by hand, or by another program) read as the default.
TEST(PreferenceStore, StoredNumbersOutOfRangeReadAsTheDefault) {
    PersistTest::TempDataFolder folder("prefs-range");
    WriteFile(folder.Path() / "prefs.json",
              "{\"big\":{\"int\":99999999999},\"low\":{\"int\":-2147483649},\"max\":{\"int\":2147483647},"
              "\"min\":{\"int\":-2147483648},\"unsigned\":{\"int\":18446744073709551615},"
              "\"huge\":{\"float\":1e300},\"small\":{\"float\":-3.5}}");
    Engine::LogCapture capture;
    EXPECT_EQ(PreferenceStore::GetInt("big", 7), 7);
    EXPECT_EQ(PreferenceStore::GetInt("low", 7), 7);
    EXPECT_EQ(PreferenceStore::GetInt("unsigned", 7), 7);
    EXPECT_EQ(PreferenceStore::GetInt("max", 7), 2147483647);
    EXPECT_EQ(PreferenceStore::GetInt("min", 7), -2147483647 - 1);
    EXPECT_EQ(PreferenceStore::GetFloat("huge", 1.5f), 1.5f);
    EXPECT_EQ(PreferenceStore::GetFloat("small", 1.5f), -3.5f);
    EXPECT_EQ(capture.CountOf(Engine::LogType::Warning), 4);
    EXPECT_TRUE(capture.Contains("\"big\" holds 99999999999, which is out of the range of an integer"));
    EXPECT_EQ(capture.CountOf(Engine::LogType::Error), 0);
}
