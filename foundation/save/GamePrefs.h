#pragma once
// Static front over the player's preference store. Getters answer the stored value or the default;
// setters write through at once (see Engine::PreferenceStore).
#include <functional>
#include <string>

class GamePrefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);

    // Read the store and hand the value (or the default) to ret before returning.
    static void InternalGetString(const std::string& key, const std::string& defaultValue,
                                  const std::function<void(const std::string&)>& ret);
    static void InternalGetInt(const std::string& key, int defaultValue, const std::function<void(int)>& ret);
    static void InternalGetFloat(const std::string& key, float defaultValue, const std::function<void(float)>& ret);
    static void InternalSetString(const std::string& key, const std::string& value);
    static void InternalSetInt(const std::string& key, int value);
    static void InternalSetFloat(const std::string& key, float value);
};
