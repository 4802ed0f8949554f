#pragma once
// The player's settings: language, text size, master volume, screen resolution and full screen,
// and controller vibration. They are kept as one JSON record in the preference "ZephynSettings"
// and applied to the platform when the store is enabled (the volume when it starts).
//
// The Set... operations apply without storing and the Register... operations store without
// applying; the settings menu calls both. A negative language or resolution index is the exception:
// the choice made for it is stored, so a device culture is looked up once.
//
// The volume goes to the mixer in audioMixer, set by the scene that holds the store. A store made
// on first use has none, and then the volume goes to the mixer the audio system is mixing through.
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"
#include "foundation/managers/ManagerSingleton.h"
#include "foundation/save/SaveGameHandler.h"

namespace Zephyn {

class GameSettingsHandler : public ManagerSingleton<GameSettingsHandler> {
    ZE_OBJECT(GameSettingsHandler, "Zephyn.GameSettingsHandler", ManagerSingleton<GameSettingsHandler>)

public:
    static constexpr const char* SettingsKey = "ZephynSettings";
    // The level a volume of 0 (or less) is set to: 20 x log10(0) has no finite value.
    static constexpr float SilentVolumeDb = -80.0f;
    static constexpr float MaxVolumeDb = 20.0f;

    class ZephynSettings : public Heddlow::SaveGameHandler::SaveData {
    public:
        // The preference key the record is saved to; not stored.
        std::string key;
        // Index into the available locales; -1 follows the device.
        int languageIndex = -1;
        // A FontHandler::FontSizePresets value.
        int fontSizeIndex = 0;
        // Master volume as a linear factor.
        float audioVolume = 1.0f;
        // Index into the screen's supported resolutions; -1 chooses one.
        int resolutionIndex = -1;
        bool fullscreenState = true;
        bool controllerVibration = true;

        template <class V>
        void Reflect(V& v) {
            SaveData::Reflect(v);
            v("languageIndex", languageIndex);
            v("fontSizeIndex", fontSizeIndex);
            v("audioVolume", audioVolume);
            v("resolutionIndex", resolutionIndex);
            v("fullscreenState", fullscreenState);
            v("controllerVibration", controllerVibration);
        }

        // The record stored under key; the defaults when there is none or it does not parse (logged).
        static ZephynSettings Load(const std::string& key);
        void Save();
        std::string Serialize();
    };

    // The game's mixer (scene setting); can be null.
    Engine::Ref<Engine::AudioMixer> audioMixer;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<GameSettingsHandler>::Reflect(v);
        v("audioMixer", audioMixer);
    }

    ZephynSettings& GameSettings() { return _gameSettings; }
    void SetGameSettings(ZephynSettings settings) { _gameSettings = std::move(settings); }
    const std::vector<Engine::Resolution>& Resolutions() const { return _resolutions; }
    void SetResolutions(std::vector<Engine::Resolution> resolutions) { _resolutions = std::move(resolutions); }

    // A negative index (or one past the list) looks the device culture up once the localisation
    // system is ready, and stores the index it finds.
    void SetLocaleIndex(int index);
    // A negative index (or one past the list) chooses a resolution of the screen's aspect ratio and
    // stores it.
    void SetResolution(int resolutionIndex, bool fullScreen);
    void SetVibration(bool state);
    // Sets the mixer's "MasterVolume" to 20 x log10(value) dB, clamped to [SilentVolumeDb, MaxVolumeDb].
    void SetAudioVolume(float value);
    // The dB level SetAudioVolume sets for a linear volume.
    static float VolumeToDecibels(float value);

    void RegisterLanguageIndex(int index);
    void RegisterFontSize(int selectionIndex);
    void RegisterAudioVolume(float value);
    void RegisterResolutionIndex(int selectionIndex, bool fullscreen);
    void RegisterControllerVibration(bool state);
    void Save();
    // Empties the stored settings, so that the next load gives the defaults.
    void DebugDeleteGameSettings();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SelectSystemLocale();
    // The player switched full screen from the window: the stored switch follows.
    void OnFullScreenSwitched(bool fullScreen);
    Engine::AudioMixer* TargetMixer() const;

    ZephynSettings _gameSettings;
    std::vector<Engine::Resolution> _resolutions;
};

}  // namespace Zephyn
