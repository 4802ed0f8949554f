#pragma once
// The data folder behind Application::persistentDataPath lives with the save files (engine/persist);
// engine start-up binds it here, so the object model needs nothing of persistence.
#include <string>

namespace Engine {

struct DataFolderBinding {
    // The folder, created on first use.
    std::string (*path)() = nullptr;
    // Chooses the folder; an empty path restores the default.
    void (*setPath)(const std::string& folder) = nullptr;
};

class DataFolder {
public:
    // A folder chosen before the binding is handed on to it.
    static void Bind(DataFolderBinding binding);
};

}  // namespace Engine
