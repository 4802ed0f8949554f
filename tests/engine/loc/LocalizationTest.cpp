/*
 * Checks that locales and text tables are loaded from content files and that strings resolve in
 * the selected locale. The fixture writes the files first, then initialisation completes in a
 * later frame, and after that lookups follow whichever locale index is selected.
 */
#include <gtest/gtest.h>

#include "engine/loc/Localization.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

class LocalizationTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        // The order gives the indexes used below: 0 en, 1 zh-TW, 2 de. The raw string needs its
        // own delimiter, because the )" after "Traditional" would end a plain one.
        world.WriteContent("localization/locales.json",
                           R"json({"locales": [{"code": "en", "name": "English"}, {"code": "zh-TW", "name": "Chinese (Traditional)"},
                                           {"code": "de", "name": "German"}]})json");
        // There is deliberately no zh-TW text, so that a lookup in that locale has something to
        // fail on.
        world.WriteContent("localization/UI.json", R"({"Loading": {"en": "Loading", "de": "Lädt"}})");
    }
};

TEST_F(LocalizationTest, InitialisesInALaterFrameAndResolvesInTheSelectedLocale) {
    AsyncOperation init = Localization::InitializationOperation();
    EXPECT_FALSE(init.isDone());
    world.Step();
    EXPECT_TRUE(init.isDone());
    ASSERT_EQ(Localization::AvailableLocales().size(), 3u);
    EXPECT_EQ(Localization::AvailableLocales()[1].code, "zh-TW");

    std::vector<std::string> changes;
    Localization::SelectedLocaleChanged().Add([&](const Locale& l) { changes.push_back(l.code); });
    LocalizedString loading("UI", "Loading");
    EXPECT_EQ(loading.GetLocalizedString(), "Loading");  // nothing selected: the first locale
    Localization::SetSelectedLocale(2);
    EXPECT_EQ(loading.GetLocalizedString(), "Lädt");
    // Selecting the current locale again raises no event, hence a single "de" in the list.
    Localization::SetSelectedLocale(2);
    Localization::SetSelectedLocale(7);  // logged, ignored
    EXPECT_EQ(changes, (std::vector<std::string>{"de"}));
    // A valid locale without a text for the key throws instead of falling back to English. An
    // unknown key and an unknown table throw the same exception.
    Localization::SetSelectedLocale(1);
    EXPECT_THROW(loading.GetLocalizedString(), ArgumentException);
    EXPECT_THROW(LocalizedString("UI", "Nope").GetLocalizedString(), ArgumentException);
    EXPECT_THROW(LocalizedString("Gone", "x").GetLocalizedString(), ArgumentException);
}

TEST_F(LocalizationTest, SystemCultureAndLanguage) {
    Localization::SetCurrentUICulture("de-DE");
    EXPECT_EQ(Localization::SystemLanguage(), "German");
    // The language comes from the culture, not from the list of locales: zh-HK isn't in it and
    // still maps to traditional Chinese.
    Localization::SetCurrentUICulture("zh-HK");
    EXPECT_EQ(Localization::SystemLanguage(), "ChineseTraditional");
}

}  // namespace
