/*
 * Loads the settings record from the preferences, applies it to the platform and writes it back on
 * a change. OnEnable reads the record and applies language, resolution and vibration; Start
 * applies the volume. The Register... members change the record in memory and save the whole of
 * it, while the Set... members drive the platform. An index that fits no entry of a filled list is
 * resolved to a real one, which is stored before it is applied.
 */
#include "foundation/settings/GameSettingsHandler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioRuntime.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/loc/Localization.h"
#include "engine/persist/RecordJson.h"
#include "engine/platform/Haptics.h"
#include "foundation/save/GamePrefs.h"

using namespace Engine;

namespace Zephyn {

// ---- the record ------------------------------------------------------------------------------

GameSettingsHandler::ZephynSettings GameSettingsHandler::ZephynSettings::Load(const std::string& key) {
    const std::string stored = GamePrefs::GetString(key, "");
    ZephynSettings settings;
    if (!stored.empty()) {
        try {
            // Parsed into a record of its own, so a failure halfway leaves no partly filled
            // settings behind.
            ZephynSettings parsed;
            RecordJson::FromJsonOverwrite(stored, parsed);
            settings = std::move(parsed);
        } catch (const std::exception& error) {
            Debug::LogError("#ZephynSettings# Invalid game settings data.\n" + stored);
            Debug::LogException(error);
            settings = ZephynSettings();
        }
    }
    // Set last, because key is not part of the JSON and the move above would overwrite it.
    settings.key = key;
    return settings;
}

void GameSettingsHandler::ZephynSettings::Save() { GamePrefs::SetString(key, Serialize()); }

std::string GameSettingsHandler::ZephynSettings::Serialize() { return RecordJson::ToJson(*this); }

// ---- life cycle ------------------------------------------------------------------------------

void GameSettingsHandler::OnEnable() {
    _gameSettings = ZephynSettings::Load(SettingsKey);
    // Needed before SetResolution, which picks from this list.
    _resolutions = Screen::resolutions();
    SetLocaleIndex(_gameSettings.languageIndex);
    SetResolution(_gameSettings.resolutionIndex, _gameSettings.fullscreenState);
    SetVibration(_gameSettings.controllerVibration);
    // Added last, so a full-screen event raised while SetResolution runs above is not stored as
    // the player's choice.
    Screen::fullScreenSwitched().Add(this, &GameSettingsHandler::OnFullScreenSwitched);
}

void GameSettingsHandler::OnDisable() {
    Screen::fullScreenSwitched().Remove(this, &GameSettingsHandler::OnFullScreenSwitched);
}

void GameSettingsHandler::OnFullScreenSwitched(bool fullScreen) {
    _gameSettings.fullscreenState = fullScreen;
    Save();
}

void GameSettingsHandler::Start() { SetAudioVolume(_gameSettings.audioVolume); }

// ---- applying --------------------------------------------------------------------------------

void GameSettingsHandler::SetLocaleIndex(int index) {
    const int count = static_cast<int>(Localization::AvailableLocales().size());
    if (index >= 0 && index < count) {
        Localization::SetSelectedLocale(index);
        return;
    }
    // A stored index past the list (a locale removed since it was stored) is looked up again.
    Debug::Log("no locale selected, getting system locale");
    // The handler may be gone by the time the callback runs; holding a Ref instead of this lets
    // the callback notice and do nothing.
    Ref<GameSettingsHandler> self(this);
    Localization::InitializationOperation().OnCompleted([self](AsyncOperation) {
        if (GameSettingsHandler* handler = self.get()) handler->SelectSystemLocale();
    });
}

void GameSettingsHandler::SelectSystemLocale() {
    const std::vector<Locale>& locales = Localization::AvailableLocales();
    // Without this return the fallback index 0 would be out of range again, and SetLocaleIndex and
    // this method would keep leading to each other.
    if (locales.empty()) {
        Debug::LogWarning("#ZephynSettings# no locales available; keeping the current one");
        return;
    }
    std::string culture = Localization::CurrentUICulture();
    // Hong Kong gets the zh-TW locale, as both are written in traditional Chinese.
    if (culture == "zh-HK") culture = "zh-TW";
    Debug::Log(Format("CultureInfo: {0} SystemLanguage:{1}", culture, Localization::SystemLanguage()));
    bool found = false;
    for (const Locale& locale : locales) {
        Debug::Log("matching: " + culture + " to: " + locale.code);
        // Whole codes are compared, so a culture en-US does not match a locale en and falls to
        // index 0.
        if (locale.code == culture) {
            Debug::Log("Setting locale to " + locale.name);
            _gameSettings.languageIndex = locale.index;
            Save();
            found = true;
            break;
        }
    }
    if (!found) {
        Debug::Log("Did not find a matching locale for " + culture + " setting locale to english");
        _gameSettings.languageIndex = 0;
        Save();
    }
    SetLocaleIndex(_gameSettings.languageIndex);
}

void GameSettingsHandler::SetResolution(int resolutionIndex, bool fullScreen) {
    if (_resolutions.empty()) {
        Debug::LogWarning("#ZephynSettings# the screen reports no resolutions; keeping the current one");
        Screen::SetFullScreen(fullScreen);
        return;
    }
    const int count = static_cast<int>(_resolutions.size());
    if (resolutionIndex < 0 || resolutionIndex >= count) {
        const Resolution current = Screen::currentResolution();
        // The cast keeps the fraction: 1920 x 1080 gives about 1.78, where whole numbers would
        // give 1. A mode of 1366 x 768 lies within 0.1 of that; 1280 x 800, at 1.6, does not.
        const float aspect = current.height > 0 ? static_cast<float>(current.width) / current.height : 0.0f;
        std::vector<int> candidates;
        for (int i = 0; i < count; ++i) {
            const Resolution& r = _resolutions[static_cast<size_t>(i)];
            const float ratio = r.height > 0 ? static_cast<float>(r.width) / r.height : 0.0f;
            if (std::fabs(ratio - aspect) < 0.1f) {
                Debug::Log("adding " + r.ToString());
                candidates.push_back(i);
            }
        }
        // No mode of the screen's shape: choose among all of them rather than none.
        if (candidates.empty())
            for (int i = 0; i < count; ++i) candidates.push_back(i);
        // Takes the middle candidate: counted from 0, entry 2 of five and also entry 2 of four.
        // Once stored, the index is in range and the choice is not made again while the list still
        // reaches it.
        resolutionIndex = candidates[candidates.size() / 2];
        RegisterResolutionIndex(resolutionIndex, fullScreen);
    }
    const Resolution& chosen = _resolutions[static_cast<size_t>(resolutionIndex)];
    Screen::SetResolution(chosen.width, chosen.height, fullScreen);
}

void GameSettingsHandler::SetVibration(bool state) { Haptics::SetEnabled(state); }

float GameSettingsHandler::VolumeToDecibels(float value) {
    // NaN is tested first because it would slip past the next comparison into the logarithm. For
    // other values, 1 gives 0 dB, 0.5 about -6 dB, 0.0001 the floor of -80 and 10 the ceiling of
    // 20.
    if (std::isnan(value)) return 0.0f;
    if (value <= 0.0f) return SilentVolumeDb;
    return std::clamp(20.0f * std::log10(value), SilentVolumeDb, MaxVolumeDb);
}

AudioMixer* GameSettingsHandler::TargetMixer() const {
    if (AudioMixer* mixer = audioMixer.get()) return mixer;
    return AudioRuntime::activeMixer();
}

void GameSettingsHandler::SetAudioVolume(float value) {
    AudioMixer* mixer = TargetMixer();
    if (!mixer) {
        Debug::LogWarning("#ZephynSettings# no audio mixer to set the master volume on");
        return;
    }
    mixer->SetFloat("MasterVolume", VolumeToDecibels(value));
}

// ---- storing ---------------------------------------------------------------------------------

void GameSettingsHandler::RegisterLanguageIndex(int index) {
    _gameSettings.languageIndex = index;
    Save();
}

void GameSettingsHandler::RegisterFontSize(int selectionIndex) {
    _gameSettings.fontSizeIndex = selectionIndex;
    Save();
}

// Stores the linear factor as given; the limits and decibels come in when SetAudioVolume applies
// it.
void GameSettingsHandler::RegisterAudioVolume(float value) {
    _gameSettings.audioVolume = value;
    Save();
}

void GameSettingsHandler::RegisterResolutionIndex(int selectionIndex, bool fullscreen) {
    _gameSettings.resolutionIndex = selectionIndex;
    _gameSettings.fullscreenState = fullscreen;
    Save();
}

void GameSettingsHandler::RegisterControllerVibration(bool state) {
    _gameSettings.controllerVibration = state;
    Save();
}

void GameSettingsHandler::Save() {
    // The key can be empty if the record did not come from Load, for example one handed to
    // SetGameSettings; it would then be saved under an empty preference name.
    if (_gameSettings.key.empty()) _gameSettings.key = SettingsKey;
    _gameSettings.Save();
}

// Load treats the empty text as no record. The settings in memory stay as they are, so a later
// Save writes them back.
void GameSettingsHandler::DebugDeleteGameSettings() { GamePrefs::SetString(SettingsKey, ""); }

}  // namespace Zephyn

ZE_REGISTER(Zephyn::GameSettingsHandler)
