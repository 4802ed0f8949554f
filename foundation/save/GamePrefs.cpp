/*
 * Passes typed preference reads and writes straight to Engine::PreferenceStore. A public getter
 * calls its Internal counterpart, which hands the stored value to a callback, and the callback
 * copies it into the getter's local variable. The class keeps no state of its own, so nothing here
 * can go stale. Setters take the same two steps without a callback.
 */
#include "foundation/save/GamePrefs.h"

#include "engine/persist/PreferenceStore.h"

using Engine::PreferenceStore;

std::string GamePrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string result = defaultValue;
    // The lambda writes to a local variable by reference, so InternalGetString has to call it
    // before returning. A call made later would return the default here and then write to a
    // variable that no longer exists.
    InternalGetString(key, defaultValue, [&result](const std::string& value) { result = value; });
    return result;
}

int GamePrefs::GetInt(const std::string& key, int defaultValue) {
    int result = defaultValue;
    InternalGetInt(key, defaultValue, [&result](int value) { result = value; });
    return result;
}

float GamePrefs::GetFloat(const std::string& key, float defaultValue) {
    float result = defaultValue;
    InternalGetFloat(key, defaultValue, [&result](float value) { result = value; });
    return result;
}

void GamePrefs::SetString(const std::string& key, const std::string& value) { InternalSetString(key, value); }
void GamePrefs::SetInt(const std::string& key, int value) { InternalSetInt(key, value); }
void GamePrefs::SetFloat(const std::string& key, float value) { InternalSetFloat(key, value); }

void GamePrefs::InternalGetString(const std::string& key, const std::string& defaultValue,
                                  const std::function<void(const std::string&)>& ret) {
    ret(PreferenceStore::GetString(key, defaultValue));
}
void GamePrefs::InternalGetInt(const std::string& key, int defaultValue, const std::function<void(int)>& ret) {
    ret(PreferenceStore::GetInt(key, defaultValue));
}
void GamePrefs::InternalGetFloat(const std::string& key, float defaultValue, const std::function<void(float)>& ret) {
    ret(PreferenceStore::GetFloat(key, defaultValue));
}
void GamePrefs::InternalSetString(const std::string& key, const std::string& value) {
    PreferenceStore::SetString(key, value);
}
void GamePrefs::InternalSetInt(const std::string& key, int value) { PreferenceStore::SetInt(key, value); }
void GamePrefs::InternalSetFloat(const std::string& key, float value) { PreferenceStore::SetFloat(key, value); }
