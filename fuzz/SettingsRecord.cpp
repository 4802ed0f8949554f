// The settings record as the game finds it in the preferences at start: any text under its key,
// applied by the settings handler (locale, resolution, vibration, volume), saved again, and read
// back to the same record.
#include "FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/settings/GameSettingsHandler.h"

using Zephyn::GameSettingsHandler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    GamePrefs::SetString(GameSettingsHandler::SettingsKey, std::string(Fuzz::Text(data, size)));
    auto* handler = Engine::GameObject::Create("Settings")->AddComponent<GameSettingsHandler>();
    GameSettingsHandler::ZephynSettings& settings = handler->GameSettings();
    handler->SetAudioVolume(settings.audioVolume);
    const float db = GameSettingsHandler::VolumeToDecibels(settings.audioVolume);
    if (!(db >= GameSettingsHandler::SilentVolumeDb && db <= GameSettingsHandler::MaxVolumeDb))
        Fuzz::Broken("a stored volume of " + std::to_string(settings.audioVolume) + " sets " + std::to_string(db) + " dB");
    handler->Save();
    const std::string first = settings.Serialize();
    GameSettingsHandler::ZephynSettings again = GameSettingsHandler::ZephynSettings::Load(GameSettingsHandler::SettingsKey);
    if (again.Serialize() != first) Fuzz::Broken("the saved settings read back otherwise:\n" + first + "\n" + again.Serialize());
    return 0;
}
