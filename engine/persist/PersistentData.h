#pragma once
// The per-user folder for files that survive restarts and updates: saves and preferences.
#include <filesystem>

namespace Engine {

class PersistentData {
public:
    // The data folder, created on first use: $XDG_DATA_HOME/zephyn, else ~/.local/share/zephyn,
    // unless SetPath chose another. Throws IOException when it cannot be created.
    static std::filesystem::path Path();
    // Chooses the data folder (the player's --data-dir, a test's temporary folder); an empty path
    // restores the default. The folder is created on the next Path().
    static void SetPath(const std::filesystem::path& folder);
    // The folder Path() answers, without creating it.
    static std::filesystem::path Folder();
    // The folder used when SetPath chose none, without creating it.
    static std::filesystem::path DefaultPath();
};

}  // namespace Engine
