// The selectors of the settings pages: what each takes from the settings record, what applies at
// once and what only on Apply, and how each answers the gamepad.
#include <cmath>

#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "foundation/settings/FontHandler.h"
#include "ui/SettingsMenuFixture.h"
#include "ui/UIFontSizeSelector.h"
#include "ui/UIFontSizeSetter.h"
#include "ui/UIGraphicsSelector.h"
#include "ui/UILocaleSelector.h"
#include "ui/UILocaleSelectorController.h"
#include "ui/UIToggleVibration.h"
#include "ui/UIVolumeSlider.h"

namespace SettingsTest {
namespace {

// Opens one selector at a time on a real settings page and drives it as a player would, through
// the page's gamepad calls, the widgets themselves or the selector's own step method. The settings
// record is shared state: a test sets the stored value first, because the selector reads it when
// its page opens, and afterwards compares the record with the selector's value. Language picker
// steps and text size reach the record at once, while volume, vibration, graphics and the language
// dropdown wait for the page's Apply. Waits between inputs matter, since held or repeated input is
// limited by time.
class Selectors : public MenuWorld {
protected:
    void SetUp() override {
        // Both content files are written before the base SetUp so that they are in place when the
        // menu world starts. The order of the locales gives the indexes the tests use: 0 English,
        // 1 German, 2 French.
        world.WriteContent("localization/locales.json", R"({"locales": [{"code": "en", "name": "English"},
            {"code": "de", "name": "German"}, {"code": "fr", "name": "French"}]})");
        world.WriteContent("localization/Menu.json", R"({"Header": {"en": "Settings", "de": "Einstellungen", "fr": "Réglages"},
            "Language": {"en": "Language", "de": "Sprache", "fr": "Langue"}})");
        MenuWorld::SetUp();
        store = GameSettingsHandler::Instance();
        world.Step();
    }
    // The graphics test replaces the static list of resolutions and applies one of them, so the
    // screen is put back for the tests that follow.
    void TearDown() override { Screen::Reset(); }

    // A page holding one selector of kind T, opened in a shown menu.
    template <class T>
    T* OnePage(const std::function<void(GameObject*, T*)>& wire = {}) {
        // The steps below run in a fixed order: menu, header, page, selector, wiring, then Show.
        // Nothing may be shown before the selector has its widgets.
        MakeMenu(false);
        panel->headerText = Ref<Text>(world.Create("Header", panel->transform())->AddComponent<Text>());
        panel->settingsHeaderText = LocalizedString("Menu", "Header");
        GameObject* go = world.Create("Page", panel->transform());
        Rect(go, {kWidth, 600});
        page = go->AddComponent<UISettingsSection>();
        // Every selector kind is placed on a page of the Graphics type, whatever it sets; the type
        // only has to match the one given to ShowSection below.
        page->sectionType = SectionType::Graphics;
        page->showApplyButton = false;
        GameObject* item = world.Create("Selector", go->transform());
        Rect(item, {600, 100});
        T* selector = item->AddComponent<T>();
        // The caller attaches the widgets here, before the page opens, because the selector fills
        // them from the settings record when it starts.
        if (wire) wire(item, selector);
        panel->sections.emplace_back(page);
        panel->Show();
        panel->ShowSection(SectionType::Graphics);
        world.Step(0.01f);  // the selector starts once its page is open
        return selector;
    }

    GameSettingsHandler* store = nullptr;
    UISettingsSection* page = nullptr;
};

TEST_F(Selectors, AHeldStickRampsTheVolumeAndAPauseMakesItSlowAgain) {
    store->GameSettings().audioVolume = 0.0f;
    auto* volume = OnePage<UIVolumeSlider>([&](GameObject* go, UIVolumeSlider* s) {
        s->slider = Ref<Slider>(go->AddComponent<Slider>());
        // The run below takes about ten steps of 0.1, which comes to about 1.0. A range up to 10
        // keeps the slider from clamping, which would hide steps and break the count.
        s->slider->maxValue = 10.0f;
    });
    // Waiting past the 0.25 s pause makes the first push count as a fresh one that steps at once.
    world.AdvanceSeconds(0.3f, 0.01f);
    std::vector<float> steps;
    const float start = Time::time();
    float last = volume->slider->value();
    for (int frame = 0; frame < 80; ++frame) {
        page->OnControllerAnalog(XPlatButton::Pan, {1, 0}, {});
        // A step is noted before the frame advances, so a change on the very first push is
        // recorded at time 0.
        if (volume->slider->value() != last) steps.push_back(Time::time() - start);
        last = volume->slider->value();
        world.Step(0.01f);
    }
    ASSERT_GE(steps.size(), 7u);
    // The gaps shrink from 0.2 to 0.15 to 0.1 s and then stay at 0.05 s. The tolerance of 0.011
    // below allows one frame of 0.01 s either way.
    const float expected[] = {0.0f, 0.2f, 0.35f, 0.45f, 0.5f, 0.55f, 0.6f};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(steps[i], expected[i], 0.011f) << "step " << i;
    // Each change of the slider is worth 0.1, so the value must equal a tenth of the number of
    // steps counted.
    EXPECT_NEAR(volume->Value(), 0.1f * static_cast<float>(steps.size()), 1e-4f) << "the mixer level follows";

    // At rest for more than 0.25 s: the next push steps at once and slow again.
    world.AdvanceSeconds(0.3f, 0.01f);
    const float before = volume->slider->value();
    page->OnControllerAnalog(XPlatButton::Pan, {1, 0}, {});
    EXPECT_NEAR(volume->slider->value(), before + 0.1f, 1e-4f);
    world.AdvanceSeconds(0.15f, 0.01f);
    // 0.15 s is too short to count as a pause and shorter than the first gap of 0.2 s. Had the
    // ramp kept its fast rate of 0.05 s, this push would have moved the slider.
    page->OnControllerAnalog(XPlatButton::Pan, {1, 0}, {});
    EXPECT_NEAR(volume->slider->value(), before + 0.1f, 1e-4f) << "0.15 s is not yet the second step";
}

TEST_F(Selectors, TheVolumeIsStoredOnlyOnApply) {
    store->GameSettings().audioVolume = 0.7f;
    auto* volume = OnePage<UIVolumeSlider>([&](GameObject* go, UIVolumeSlider* s) {
        s->slider = Ref<Slider>(go->AddComponent<Slider>());
    });
    EXPECT_FLOAT_EQ(volume->slider->value(), 0.7f);
    // Filling the slider from the record must not pass for an edit by the player.
    EXPECT_FALSE(world.logs().Contains("set dirty")) << "taking the stored value is no change";
    volume->slider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(volume->Value(), 0.2f);
    EXPECT_FLOAT_EQ(store->GameSettings().audioVolume, 0.7f) << "heard at once, not yet stored";
    page->OnTapApply();
    EXPECT_FLOAT_EQ(store->GameSettings().audioVolume, 0.2f);
}

TEST_F(Selectors, TheGamepadLanguagePickerWrapsStepsQuarterSecondsApartAndSwitchesAtOnce) {
    store->GameSettings().languageIndex = 1;
    auto* picker = OnePage<UILocaleSelectorController>([&](GameObject* go, UILocaleSelectorController* s) {
        s->localeNameText = Ref<Text>(world.Create("Name", go->transform())->AddComponent<Text>());
    });
    EXPECT_EQ(picker->localeNameText->text(), "German");
    // Lets the quarter second between steps run out, so the first case can step without a wait of
    // its own.
    world.AdvanceSeconds(0.3f, 0.01f);

    struct Case {
        const char* label;
        int direction;
        float waitSeconds;
        int index;
        const char* header;
    };
    // The cases run in sequence on one picker. From German (1), right gives 2; a push 0.1 s later
    // is refused; 0.2 s after that, 0.3 s have passed since the accepted step, so right wraps 2 to
    // 0. That works only because a refused push does not restart the wait. Left from 0 then wraps
    // to 2.
    const Case cases[] = {
        {"right", 1, 0.0f, 2, "Réglages"},
        {"right again within 0.25 s", 1, 0.1f, 2, "Réglages"},
        {"right from the last wraps to the first", 1, 0.2f, 0, "Settings"},
        {"left from the first wraps to the last", -1, 0.26f, 2, "Réglages"},
    };
    for (const Case& c : cases) {
        world.AdvanceSeconds(c.waitSeconds, 0.01f);
        picker->ChangeValueHorizontal(c.direction);
        EXPECT_EQ(picker->SelectionIndex(), c.index) << c.label;
        EXPECT_EQ(store->GameSettings().languageIndex, c.index) << c.label;
        // The selected locale, the record and the picker must agree after each push, the refused
        // one included.
        EXPECT_EQ(Localization::SelectedLocale()->index, c.index) << c.label;
        EXPECT_EQ(panel->headerText->text(), c.header) << c.label << ": the menu re-reads its texts";
    }
}

TEST_F(Selectors, TheLanguagePickerTakesAnIndexThatIsUnsetOrPastTheListAsTheNearestLocale) {
    struct Case {
        int stored;
        int shown;
        bool logs;
    };
    // With three locales, -1 is shown as 0 and 7 as 2, the last. Only the unset index is logged;
    // one past the end is clamped silently.
    for (const Case c : {Case{-1, 0, true}, Case{7, 2, false}}) {
        store->GameSettings().languageIndex = c.stored;
        GameObject* go = world.Create("Picker");
        auto* picker = go->AddComponent<UILocaleSelectorController>();
        picker->localeNameText = Ref<Text>(go->AddComponent<Text>());
        // Clearing the log right before Init leaves only what Init writes, so one case cannot
        // satisfy the check of the next.
        world.logs().Clear();
        // Init is called directly, with no page, since only the reading of the stored index is
        // tested here.
        picker->Init(nullptr);
        EXPECT_EQ(picker->SelectionIndex(), c.shown) << c.stored;
        EXPECT_EQ(world.logs().Contains("locale index is not set"), c.logs) << c.stored;
    }
}

TEST_F(Selectors, TheTextSizeStaysWithinNormalAndBigAndAppliesAtOnce) {
    auto* fonts = world.Create("Fonts")->AddComponent<FontHandler>();
    GameObject* label = world.Create("Body");
    auto* body = label->AddComponent<Text>();
    label->AddComponent<UIFontSizeSetter>();
    // The setter gets a frame to put the preset's size on the text; the size read next is the
    // reference that the last check returns to.
    world.Step();
    const float normal = body->fontSize;

    auto* size = OnePage<UIFontSizeSelector>([&](GameObject* go, UIFontSizeSelector* s) {
        s->buttonNormal = Ref<ZephynUIButton>(world.Create("Normal", go->transform())->AddComponent<ZephynUIButton>());
        s->buttonBig = Ref<ZephynUIButton>(world.Create("Big", go->transform())->AddComponent<ZephynUIButton>());
    });
    // The text size does not wrap as the language picker does: left at index 0 and right at index
    // 1 both leave the choice where it is.
    size->ChangeValueHorizontal(-1);
    EXPECT_EQ(size->SelectionIndex(), 0) << "left on Normal stays Normal";
    EXPECT_EQ(fonts->currentFontSizePreset, FontHandler::FontSizePresets::Normal);
    size->ChangeValueHorizontal(1);
    EXPECT_EQ(fonts->currentFontSizePreset, FontHandler::FontSizePresets::Big) << "applied without Apply";
    EXPECT_EQ(store->GameSettings().fontSizeIndex, 1) << "and saved";
    // The label lies outside the menu, so its new size shows that the preset reaches texts
    // elsewhere in the scene, with no frame in between.
    EXPECT_FLOAT_EQ(body->fontSize, static_cast<float>(fonts->GetFontSize(FontHandler::FontParagraphStyles::NormalText)));
    EXPECT_NE(body->fontSize, normal) << "texts follow the preset";
    size->ChangeValueHorizontal(1);
    EXPECT_EQ(size->SelectionIndex(), 1);
    size->buttonNormal->onTapUp();
    EXPECT_EQ(size->SelectionIndex(), 0) << "a tap on Normal";
    EXPECT_FLOAT_EQ(body->fontSize, normal);
}

TEST_F(Selectors, OnePressOrOneTapIsOneFlipOfVibration) {
    store->GameSettings().controllerVibration = true;
    auto* vibration = OnePage<UIToggleVibration>([&](GameObject* go, UIToggleVibration* s) {
        s->toggle = Ref<Toggle>(go->AddComponent<Toggle>());
    });
    EXPECT_TRUE(vibration->toggle->isOn());
    page->OnControllerButton(XPlatButton::Primary, true);
    EXPECT_FALSE(vibration->Value());
    // The press also writes the new state to the toggle. If that write were taken for a tap, the
    // value would flip back to true, so both are checked after a single press.
    EXPECT_FALSE(vibration->toggle->isOn()) << "shown on the toggle";
    vibration->toggle->SetIsOn(true);  // a tap on the toggle itself
    EXPECT_TRUE(vibration->Value());
    EXPECT_TRUE(vibration->toggle->isOn());
    // The record has not been written yet and still holds the true it started with.
    EXPECT_TRUE(store->GameSettings().controllerVibration);
    vibration->toggle->SetIsOn(false);
    page->OnTapApply();
    EXPECT_FALSE(store->GameSettings().controllerVibration) << "stored on Apply";
    EXPECT_FALSE(Haptics::enabled());
    // The vibration switch is static and Apply has just turned it off, so it is turned on again
    // for other tests.
    Haptics::SetEnabled(true);
}

TEST_F(Selectors, TheGraphicsSelectorAppliesTheStoredResolutionAndKeepsAnUnsetIndexUnset) {
    Screen::SetResolutions({{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}});
    // The store keeps its own list of resolutions, which has to match the screen's for an index to
    // mean the same mode in both.
    store->SetResolutions(Screen::resolutions());
    store->GameSettings().resolutionIndex = -1;
    store->GameSettings().fullscreenState = false;
    auto* graphicsSelector = OnePage<UIGraphicsSelector>([&](GameObject* go, UIGraphicsSelector* s) {
        s->dropdown = Ref<Dropdown>(go->AddComponent<Dropdown>());
        s->fullScreenToggle = Ref<Toggle>(world.Create("Full", go->transform())->AddComponent<Toggle>());
        auto* shown = world.Create("Shown while full", go->transform());
        s->toggledPanel = Ref<RectTransform>(shown->AddComponent<RectTransform>());
    });
    // Opening the page must not write the resolution in use back to the record, or the unset state
    // would be lost.
    EXPECT_EQ(store->GameSettings().resolutionIndex, -1) << "the store picked one; -1 stays to pick again";
    ASSERT_EQ(graphicsSelector->dropdown->options.size(), 3u);
    EXPECT_EQ(graphicsSelector->dropdown->options[2].text, Resolution({1920, 1080, 60}).ToString());
    EXPECT_FALSE(graphicsSelector->toggledPanel->gameObject()->activeSelf());

    // An open list holds the page's Apply until it closes.
    graphicsSelector->dropdown->Show();
    graphicsSelector->dropdown->Pick(1);
    // Picking an entry closes the list by itself, so it has to be opened again below to test the
    // hold.
    EXPECT_FALSE(graphicsSelector->dropdown->IsExpanded());
    graphicsSelector->fullScreenToggle->SetIsOn(true);
    EXPECT_TRUE(graphicsSelector->toggledPanel->gameObject()->activeSelf());
    graphicsSelector->dropdown->Show();
    // The page learns that the list is open or closed in its frame updates, so steps are needed
    // after Show here and again after Hide.
    world.StepFrames(2, 0.01f);
    EXPECT_FALSE(page->InputEnabled());
    // This Apply is refused while the list is open, so the entry picked earlier stays pending and
    // the index remains -1.
    page->OnTapApply();
    EXPECT_EQ(store->GameSettings().resolutionIndex, -1);
    graphicsSelector->dropdown->Hide();
    world.StepFrames(2, 0.01f);
    page->OnTapApply();
    // The second Apply stores the pending pick: index 1 is 1280 by 720, which the screen then
    // reports.
    EXPECT_EQ(store->GameSettings().resolutionIndex, 1);
    EXPECT_TRUE(store->GameSettings().fullscreenState);
    EXPECT_EQ(Screen::currentResolution().width, 1280);
}

TEST_F(Selectors, TheLanguageDropdownChangesTheLanguageOnlyOnApply) {
    store->GameSettings().languageIndex = 0;
    auto* languages = OnePage<UILocaleSelector>([&](GameObject* go, UILocaleSelector* s) {
        s->dropdown = Ref<Dropdown>(go->AddComponent<Dropdown>());
    });
    ASSERT_EQ(languages->dropdown->options.size(), 3u);
    EXPECT_EQ(languages->dropdown->options[1].text, "German");
    // Unlike the gamepad picker, the dropdown only holds the choice: the locale stays 0 until
    // Apply moves both it and the record to 2.
    languages->dropdown->SetValue(2);
    EXPECT_EQ(Localization::SelectedLocale()->index, 0);
    page->OnTapApply();
    EXPECT_EQ(Localization::SelectedLocale()->index, 2);
    EXPECT_EQ(store->GameSettings().languageIndex, 2);
}

}  // namespace
}  // namespace SettingsTest
