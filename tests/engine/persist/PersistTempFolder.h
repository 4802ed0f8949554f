#pragma once
// A fresh folder per test under $ZEPHYN_TEST_TMP (or the system's temporary folder), made the
// data folder for the test's lifetime so nothing touches the user's home.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/persist/PersistentData.h"
#include "engine/persist/PreferenceStore.h"

namespace PersistTest {

inline std::filesystem::path TempRoot() {
    if (const char* root = std::getenv("ZEPHYN_TEST_TMP"); root && *root) return root;
    return std::filesystem::temp_directory_path();
}

class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& tag) {
        static std::atomic<int> counter{0};
        _path = TempRoot() / ("persist-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        Engine::PersistentData::SetPath(_path);
        Engine::PreferenceStore::Reload();
    }
    ~TempDataFolder() {
        Engine::PersistentData::SetPath({});
        Engine::PreferenceStore::Reload();
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace PersistTest
