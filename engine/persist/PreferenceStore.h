#pragma once
// The player's key-value preferences (texts, 32-bit integers and floats), kept in memory and in
// "prefs.json" in the data folder. Every change is written through at once, atomically, so a crash
// never loses a change that returned and never leaves a half-written file; Save() only retries a
// write that failed. A value read with the wrong kind, or stored out of its kind's range, answers
// the default.
//
// A file that cannot be read (no permission, a folder in its place) is logged and left alone: the
// store runs on defaults in memory and writes nothing until the next reload. A file that reads but
// does not parse is copied aside first (prefs.json.corrupt, then .corrupt.2 and on, so no copy
// replaces another) and only then replaced by an empty store; when no copy can be made it is left
// alone too. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store if an earlier write failed; nothing to do otherwise.
    static void Save();

    // The file of the current data folder. The store follows PersistentData::SetPath: it reloads
    // when the folder changed since the last call.
    static std::filesystem::path FilePath();
    // Forgets the in-memory store; the next call reads the file again (tests).
    static void Reload();
};

}  // namespace Engine
