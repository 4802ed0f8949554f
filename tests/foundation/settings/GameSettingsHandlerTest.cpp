// The settings store: its record in the preferences, the locale and resolution choices made for a
// negative index, and the split between applying (Set...) and storing (Register...).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/content/Assets.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/settings/GameSettingsHandler.h"

using namespace Engine;
using Zephyn::GameSettingsHandler;
using Settings = GameSettingsHandler::ZephynSettings;
using Strings = std::vector<std::string>;

namespace {

// Exercises the settings store by writing a JSON record to the preferences, creating the component
// and comparing the reloaded record with the live screen, locale, mixer and vibration state. The
// order matters: the record, the screen modes and the culture have to be in place before the
// component is enabled, because it reads them at that point. Looking up a locale and applying the
// volume take a further world step. Screen, localisation and preferences are static state, so the
// looping tests set them again for each case. The constant is the complete record with default
// values.
constexpr const char* kDefaultsJson =
    R"({"fileVersion":3,"languageIndex":-1,"fontSizeIndex":0,"audioVolume":1,"resolutionIndex":-1,)"
    R"("fullscreenState":true,"controllerVibration":true})";

// Adopt takes over the mixer, so callers get a plain pointer that they must not delete. The JSON
// exposes the "MasterVolume" parameter, which MasterVolume() below reads back.
AudioMixer* MakeMixer() {
    auto mixer = AudioMixer::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master"}, "parameters": [{"name": "MasterVolume", "group": "Master"}]})"));
    return static_cast<AudioMixer*>(Assets::Adopt(std::move(mixer)));
}

float MasterVolume(AudioMixer* mixer) {
    // Starting from NaN makes later comparisons fail if GetFloat writes nothing, where a start of
    // 0 could pass for a real 0 dB.
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(mixer->GetFloat("MasterVolume", value));
    return value;
}

class SettingsStore : public Testing::WorldTest {
protected:
    void SetUp() override {
        // The order of this list fixes the indices used below: en is 0, zh-TW 1, de 2 and fr-FR 3.
        world.WriteContent("localization/locales.json",
                           R"json({"locales": [{"code": "en", "name": "English"}, {"code": "zh-TW", "name": "Chinese (Traditional)"},
                                           {"code": "de", "name": "German"}, {"code": "fr-FR", "name": "French"}]})json");
        Screen::SetSize(1920, 1080);
        // The modes on this 16:9 screen's shape sit at positions 1, 2, 3, 4 and 6. 1366 x 768 is
        // only nearly 16:9, yet it counts as one of them.
        Screen::SetResolutions({{800, 600, 60}, {1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60},
                                {1920, 1080, 60}, {1920, 1200, 60}, {2560, 1440, 60}});
    }
    // Raw text is written past the record type, which allows partial and broken records.
    static void Store(const std::string& json) { GamePrefs::SetString("ZephynSettings", json); }
    // Loading anew shows what is in the preferences and not the component's own copy.
    static Settings Stored() { return Settings::Load("ZephynSettings"); }
    // The object is active, so the component is enabled inside AddComponent and whatever it reads
    // then must be set before this call.
    GameSettingsHandler* Create() { return world.Create("Settings")->AddComponent<GameSettingsHandler>(); }
};

TEST_F(SettingsStore, RecordDefaultsAndStoredForm) {
    Settings fresh = Settings::Load("SomeKey");
    EXPECT_EQ(fresh.key, "SomeKey");
    EXPECT_EQ(fresh.Serialize(), kDefaultsJson) << "the key is not stored";

    // Missing keys keep their defaults; unknown ones are ignored.
    Store(R"({"fileVersion":3,"fontSizeIndex":1,"controllerVibration":false,"extra":4})");
    Settings partial = Stored();
    EXPECT_EQ(partial.languageIndex, -1);
    EXPECT_EQ(partial.fontSizeIndex, 1);
    EXPECT_FLOAT_EQ(partial.audioVolume, 1.0f);
    EXPECT_EQ(partial.resolutionIndex, -1);
    EXPECT_TRUE(partial.fullscreenState);
    EXPECT_FALSE(partial.controllerVibration);
    EXPECT_EQ(partial.key, "ZephynSettings");

    partial.audioVolume = 0.25f;
    // Saving goes to the key the record was loaded with and writes the full record: the keys
    // missing from the text appear with their defaults, and "extra" is gone.
    partial.Save();
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", ""),
              R"({"fileVersion":3,"languageIndex":-1,"fontSizeIndex":1,"audioVolume":0.25,"resolutionIndex":-1,)"
              R"("fullscreenState":true,"controllerVibration":false})");
}

TEST_F(SettingsStore, UnreadableSettingsAreLoggedAndReplacedByDefaults) {
    // The text breaks off after a readable fontSizeIndex of 1, so a loader that kept the fields
    // read before the error would return 1 instead of 0.
    Store(R"({"fileVersion":3,"fontSizeIndex":1,)");
    Settings settings = Stored();
    EXPECT_EQ(settings.fontSizeIndex, 0) << "nothing of a broken record is used";
    EXPECT_EQ(settings.Serialize(), kDefaultsJson);
    EXPECT_EQ(world.logs().Count("#ZephynSettings# Invalid game settings data.\n{\"fileVersion\":3,\"fontSizeIndex\":1,"), 1);
    EXPECT_EQ(world.logs().CountOf(LogType::Exception), 1);
    // The bad text stays until the next save.
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", ""), R"({"fileVersion":3,"fontSizeIndex":1,)");

    GameSettingsHandler* store = Create();
    store->DebugDeleteGameSettings();
    // Deleting leaves an empty text under the key; a removed key would have returned "absent". The
    // empty text then loads as the defaults.
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", "absent"), "");
    EXPECT_EQ(Stored().Serialize(), kDefaultsJson);
}

// The expected log lines are listed in full and in order; an empty list means that they are not
// checked for that row.
struct CultureCase {
    const char* culture;
    int index;
    Strings logs;
};

TEST_F(SettingsStore, FirstRunLooksTheDeviceCultureUpOnce) {
    // The search stops at the first match, which is why the zh-HK row logs two comparisons. That
    // culture is looked up as zh-TW. With no match, as for de-DE, the whole list is tried and
    // index 0 is used.
    const CultureCase cases[] = {
        {"zh-HK", 1,
         {"no locale selected, getting system locale", "CultureInfo: zh-TW SystemLanguage:ChineseTraditional",
          "matching: zh-TW to: en", "matching: zh-TW to: zh-TW", "Setting locale to Chinese (Traditional)"}},
        {"fr-FR", 3, {}},
        // A language with a region does not match the language alone.
        {"de-DE", 0,
         {"no locale selected, getting system locale", "CultureInfo: de-DE SystemLanguage:German",
          "matching: de-DE to: en", "matching: de-DE to: zh-TW", "matching: de-DE to: de", "matching: de-DE to: fr-FR",
          "Did not find a matching locale for de-DE setting locale to english"}},
    };
    for (const CultureCase& c : cases) {
        SCOPED_TRACE(c.culture);
        // The reset clears the locale chosen by the previous case, which would otherwise hide that
        // the lookup has not run yet.
        Localization::Reset();
        Localization::SetCurrentUICulture(c.culture);
        Store("");
        GameObject* go = world.Create("Settings");
        go->AddComponent<GameSettingsHandler>();
        // The lookup waits for the localisation system.
        EXPECT_EQ(Localization::SelectedLocale(), nullptr);
        EXPECT_EQ(Stored().languageIndex, -1);
        // Clearing here drops the line logged while enabling, so the comparison below starts from
        // the second expected line.
        world.logs().Clear();
        world.Step();
        EXPECT_EQ(Stored().languageIndex, c.index);
        ASSERT_TRUE(Localization::SelectedLocale());
        EXPECT_EQ(Localization::SelectedLocale()->index, c.index);
        // The first line was logged while enabling; the rest when the locales were ready.
        if (!c.logs.empty()) {
            EXPECT_EQ(world.logs().Messages(LogType::Log), Strings(c.logs.begin() + 1, c.logs.end()));
        }
        // The store is destroyed at once so that it is gone before the next case creates its own.
        Object::DestroyImmediate(go);
    }
    // The enabling line itself.
    Localization::Reset();
    Store("");
    world.logs().Clear();
    GameObject* go = world.Create("Settings");
    go->AddComponent<GameSettingsHandler>();
    EXPECT_EQ(world.logs().Count("no locale selected, getting system locale"), 1);
    Object::DestroyImmediate(go);

    // From then on the stored index is used at once; one past the list is looked up again.
    Store(R"({"languageIndex":2,"resolutionIndex":0})");
    world.logs().Clear();
    go = world.Create("Settings");
    go->AddComponent<GameSettingsHandler>();
    // No world step comes before this check: a valid stored index selects its locale while the
    // component is being enabled.
    ASSERT_TRUE(Localization::SelectedLocale());
    EXPECT_EQ(Localization::SelectedLocale()->code, "de");
    EXPECT_EQ(world.logs().Count("no locale selected, getting system locale"), 0);
    Object::DestroyImmediate(go);

    Localization::SetCurrentUICulture("fr-FR");
    // There are four locales, so index 9 is past the end. The culture decides instead, and its
    // index 3 replaces the 9 in the record.
    Store(R"({"languageIndex":9,"resolutionIndex":0})");
    go = world.Create("Settings");
    go->AddComponent<GameSettingsHandler>();
    world.Step();
    EXPECT_EQ(Stored().languageIndex, 3);
    EXPECT_EQ(Localization::SelectedLocale()->code, "fr-FR");
}

// The chosen value is a position in the supported list, not among the modes that match the
// screen's shape.
struct ResolutionCase {
    const char* label;
    std::vector<Resolution> supported;
    int screenWidth, screenHeight;
    int chosen;
};

TEST_F(SettingsStore, ChoosesTheMiddleResolutionOfTheScreensShape) {
    // A copy is kept because the loop replaces the screen's list; the cases and the final part
    // both draw on it.
    const std::vector<Resolution> all = Screen::resolutions();
    // The pick is the count divided by two, rounded down. Five matches at positions 1, 2, 3, 4, 6
    // give the one at 3; four matches at 1, 2, 3, 4 give 3 again; with no match, all seven modes
    // give position 3.
    const ResolutionCase cases[] = {
        // 16:9 candidates 1280, 1366, 1600, 1920, 2560: the third of five.
        {"odd count", all, 1920, 1080, 3},
        // Without 2560 x 1440 four remain: the upper middle.
        {"even count", {all.begin(), all.end() - 1}, 1920, 1080, 3},
        // 4:3 has one candidate.
        {"one", all, 1024, 768, 0},
        // No mode of a square screen's shape: the middle of them all.
        {"none of that shape", all, 1000, 1000, 3},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.label);
        Screen::SetResolutions(c.supported);
        // Applying a mode changes the screen size, so the size that defines the shape is set again
        // for each case.
        Screen::SetSize(c.screenWidth, c.screenHeight);
        // Leaving out resolutionIndex keeps it at -1 and forces a choice, while language 0 avoids
        // the locale lookup. The switch is false, not the default, to show that choosing a mode
        // leaves it alone.
        Store(R"({"languageIndex":0,"fullscreenState":false})");
        world.logs().Clear();
        GameObject* go = world.Create("Settings");
        GameSettingsHandler* store = go->AddComponent<GameSettingsHandler>();
        EXPECT_EQ(store->Resolutions(), c.supported);
        EXPECT_EQ(Stored().resolutionIndex, c.chosen);
        EXPECT_FALSE(Stored().fullscreenState);
        EXPECT_EQ(Screen::width(), c.supported[static_cast<size_t>(c.chosen)].width);
        EXPECT_FALSE(Screen::fullScreen());
        Object::DestroyImmediate(go);
    }
    Screen::SetResolutions(all);
    // The last case left a square shape behind, so the 16:9 size has to come back before the
    // candidates are logged.
    Screen::SetSize(1920, 1080);
    Store("");
    world.logs().Clear();
    Create();
    EXPECT_EQ(world.logs().Count("adding 1280 x 720 @ 60Hz"), 1);
    EXPECT_EQ(world.logs().Count("adding 1366 x 768 @ 60Hz"), 1);
    // 1920 x 1200 is 16:10, so it is not among the candidates.
    EXPECT_EQ(world.logs().Count("adding 1920 x 1200 @ 60Hz"), 0);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1600);
}

TEST_F(SettingsStore, StoredResolutionIsUsedAndBadListsDoNotCrash) {
    Store(R"({"languageIndex":0,"resolutionIndex":1,"fullscreenState":true})");
    GameSettingsHandler* store = Create();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_TRUE(Screen::fullScreen());

    // An index past the list is chosen again and stored.
    store->SetResolution(40, false);
    // Replacing an unusable index is the case where SetResolution does write to the record. The
    // screen is 1280 x 720 at this point, still 16:9, so the choice is position 3 again.
    EXPECT_EQ(Stored().resolutionIndex, 3);
    EXPECT_EQ(Screen::width(), 1600);

    // A screen that reports no modes keeps its size; only the switch changes.
    store->SetResolutions({});
    store->SetResolution(-1, true);
    EXPECT_EQ(Screen::width(), 1600);
    EXPECT_TRUE(Screen::fullScreen());
    // With no modes to choose from, the earlier index stays in the record instead of being
    // overwritten by -1.
    EXPECT_EQ(Stored().resolutionIndex, 3);
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
}

TEST_F(SettingsStore, SetAppliesWithoutStoringAndRegisterStoresWithoutApplying) {
    AudioMixer* mixer = MakeMixer();
    Store(R"({"languageIndex":0,"resolutionIndex":2,"audioVolume":0.5,"controllerVibration":false})");
    GameObject* go = world.Create("Settings");
    // The object is inactive while the component is added, so the mixer can be assigned before the
    // store is enabled.
    go->SetActive(false);
    GameSettingsHandler* store = go->AddComponent<GameSettingsHandler>();
    store->audioMixer = mixer;
    go->SetActive(true);
    // Vibration is applied on enabling, without the world step that the volume needs.
    EXPECT_FALSE(Haptics::enabled());
    float before = MasterVolume(mixer);
    EXPECT_FLOAT_EQ(before, 0.0f) << "the volume waits for the store's start";
    world.Step();
    // Half volume is 20 * log10(0.5), about -6.02 dB.
    EXPECT_NEAR(MasterVolume(mixer), -6.0206f, 1e-3f);
    // This snapshot is compared after the Set calls, whose values all differ from the stored ones,
    // so a stray save would show.
    const std::string stored = GamePrefs::GetString("ZephynSettings", "");

    store->SetAudioVolume(1.0f);
    store->SetVibration(true);
    store->SetLocaleIndex(1);
    store->SetResolution(4, false);
    EXPECT_FLOAT_EQ(MasterVolume(mixer), 0.0f);
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(Localization::SelectedLocale()->code, "zh-TW");
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", ""), stored);

    // These values differ from the ones just applied, so a Register call that also applied its
    // value would change the mixer, vibration, locale or screen checked below.
    store->RegisterAudioVolume(0.1f);
    store->RegisterControllerVibration(false);
    store->RegisterLanguageIndex(3);
    store->RegisterFontSize(1);
    store->RegisterResolutionIndex(0, true);
    EXPECT_FLOAT_EQ(MasterVolume(mixer), 0.0f);
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(Localization::SelectedLocale()->code, "zh-TW");
    EXPECT_EQ(Screen::width(), 1920);
    // The volume is written as 0.1, the short form of the float, not as the longer digits it has
    // when widened to double.
    EXPECT_EQ(GamePrefs::GetString("ZephynSettings", ""),
              R"({"fileVersion":3,"languageIndex":3,"fontSizeIndex":1,"audioVolume":0.1,"resolutionIndex":0,)"
              R"("fullscreenState":true,"controllerVibration":false})");
}

TEST_F(SettingsStore, VolumeInDecibels) {
    struct Case {
        float volume;
        float db;
    };
    // The conversion is 20 * log10(volume), held between -80 and 20: 0.1 gives -20, 1e-6 would
    // give -120 and stops at -80, and 100 would give 40 and stops at 20. Zero and negative volumes
    // have no usable logarithm and go to the floor, while NaN counts as full volume.
    const Case cases[] = {{1.0f, 0.0f},    {0.5f, -6.0206f},  {0.1f, -20.0f},  {0.0f, -80.0f}, {-1.0f, -80.0f},
                          {1e-6f, -80.0f}, {100.0f, 20.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 20.0f}};
    for (const Case& c : cases) EXPECT_NEAR(GameSettingsHandler::VolumeToDecibels(c.volume), c.db, 1e-3f) << c.volume;

    // A store made on first use has no mixer of its own: it sets the one being mixed through.
    AudioMixer* mixer = MakeMixer();
    // The mixer has to be active before the store starts, since that is where a store without its
    // own mixer finds one.
    ASSERT_TRUE(AudioRuntime::Activate(mixer));
    Store(R"({"languageIndex":0,"resolutionIndex":0,"audioVolume":0})");
    // Instance() creates the store when there is none, which leaves no moment to assign a mixer
    // before it is enabled.
    GameSettingsHandler* store = GameSettingsHandler::Instance();
    ASSERT_TRUE(store);
    world.Step();
    EXPECT_FLOAT_EQ(MasterVolume(mixer), -80.0f);
    store->SetAudioVolume(0.1f);
    EXPECT_NEAR(MasterVolume(mixer), -20.0f, 1e-4f);
}

}  // namespace
