// The preferences file as the player finds it at start: any bytes under "prefs.json", read back
// through the store and through the settings record kept in it.
#include "FuzzSupport.h"

#include "engine/persist/PreferenceStore.h"
#include "foundation/settings/GameSettingsHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Fuzz::WriteScratch("data/prefs.json", Fuzz::Text(data, size));
    Engine::PreferenceStore::Reload();
    for (const char* key : {"a", "b", "c", "ZephynSettings"}) {
        (void)Engine::PreferenceStore::GetString(key);
        (void)Engine::PreferenceStore::GetInt(key);
        (void)Engine::PreferenceStore::GetFloat(key);
    }
    (void)Zephyn::GameSettingsHandler::ZephynSettings::Load("ZephynSettings");
    // A change is written through at once, whatever was read.
    Engine::PreferenceStore::SetInt("written", 1);
    return 0;
}
