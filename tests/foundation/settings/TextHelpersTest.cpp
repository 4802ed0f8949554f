// Font sizes for the text-size setting and the controller-button placeholders of texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/settings/ButtonIconHandler.h"
#include "foundation/settings/FontHandler.h"
#include "foundation/settings/GameSettingsHandler.h"

using namespace Engine;
using Zephyn::ButtonIconHandler;
using Zephyn::FontHandler;
using Button = ButtonIconHandler::ControllerButtons;
using Preset = FontHandler::FontSizePresets;
using Style = FontHandler::FontParagraphStyles;

namespace {

// Each test begins with a stored settings string already in place, so the handlers it creates
// start from known data rather than from whatever an earlier test left behind.
class FontSizes : public Testing::WorldTest {
protected:
    void SetUp() override {
        // Index 1 stands for Big. It has to be written before a test adds a FontHandler, because
        // the handler already holds the stored preset when AddComponent returns.
        GamePrefs::SetString("ZephynSettings", R"({"languageIndex":0,"resolutionIndex":0,"fontSizeIndex":1})");
    }
};

TEST_F(FontSizes, TableByPresetAndStyle) {
    FontHandler* fonts = world.Create("Fonts")->AddComponent<FontHandler>();
    EXPECT_EQ(FontHandler::Instance(), fonts);
    // Takes the preset from the settings store, creating that store on first use.
    EXPECT_EQ(fonts->currentFontSizePreset, Preset::Big);
    ASSERT_TRUE(Zephyn::GameSettingsHandler::UnsafeInstance());

    struct Case {
        Preset preset;
        int header, button, normal, other;
    };
    // The sizes do not grow evenly between presets. The fallback size is the smallest at Normal
    // (20) but exceeds normal text at Big (30 against 26), so no column can be derived from
    // another.
    for (const Case& c : {Case{Preset::Normal, 36, 28, 24, 20}, Case{Preset::Big, 40, 36, 26, 30}}) {
        fonts->SetFontSizePreset(c.preset);
        EXPECT_EQ(fonts->GetFontSize(Style::Header), c.header);
        EXPECT_EQ(fonts->GetFontSize(Style::Button), c.button);
        EXPECT_EQ(fonts->GetFontSize(Style::NormalText), c.normal);
        // A style value beyond the three named ones falls back to the last size instead of
        // throwing.
        EXPECT_EQ(fonts->GetFontSize(static_cast<Style>(3)), c.other);
    }
    // An unknown preset is accepted here without an exception and is only rejected once a size is
    // asked for.
    fonts->SetFontSizePreset(static_cast<Preset>(2));
    EXPECT_THROW(fonts->GetFontSize(Style::Header), ArgumentOutOfRangeException);
}

TEST_F(FontSizes, PresetChangesAreAnnounced) {
    FontHandler* fonts = world.Create("Fonts")->AddComponent<FontHandler>();
    int updates = 0;
    // The stored preset is Big, so going to Normal first makes the later call with Big a real
    // change.
    fonts->SetFontSizePreset(Preset::Normal);  // nobody listening yet
    fonts->onTextSizeUpdate.Add([&] { ++updates; });
    fonts->SetFontSizePreset(Preset::Big);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fonts->currentFontSizePreset, Preset::Big);
}

TEST_F(FontSizes, UnknownStoredPresetReadsAsNormalAndInstanceFindsOneInTheScene) {
    // Replaces the string from SetUp. It takes effect because no handler has been created yet.
    GamePrefs::SetString("ZephynSettings", R"({"languageIndex":0,"resolutionIndex":0,"fontSizeIndex":7})");
    GameObject* first = world.Create("Fonts");
    FontHandler* fonts = first->AddComponent<FontHandler>();
    EXPECT_EQ(fonts->currentFontSizePreset, Preset::Normal);
    // Immediate destruction matters because the next check runs without a frame step in between.
    Object::DestroyImmediate(first);
    EXPECT_EQ(FontHandler::Instance(), nullptr);

    GameObject* second = world.Create("More fonts");
    FontHandler* other = second->AddComponent<FontHandler>();
    // A newer handler registers itself over it, then goes: the one left is found in the scene.
    GameObject* third = world.Create("Newest fonts");
    third->AddComponent<FontHandler>();
    Object::DestroyImmediate(third);
    EXPECT_EQ(FontHandler::Instance(), other);
}

TEST(ButtonIcons, PlaceholdersBecomeSpriteTags) {
    EXPECT_EQ(ButtonIconHandler::HandleText("Press {A} then {ZL}, {A} and {ZR}"),
              "Press <sprite=10> then <sprite=16>, <sprite=10> and <sprite=17>");
    // The trigger names share sprites 16 and 17 with {ZL} and {ZR} in texts, while GetSpriteString
    // gives 66 and 67 for those buttons. The two mappings differ and must not be merged.
    EXPECT_EQ(ButtonIconHandler::HandleText("{leftstick}{rightstick}{lefttrigger}{righttrigger}"),
              "<sprite=48><sprite=49><sprite=16><sprite=17>");
    EXPECT_EQ(ButtonIconHandler::HandleText("{a} {B} {Zl}"), "{a} {B} {Zl}") << "exact and case-sensitive";
    EXPECT_EQ(ButtonIconHandler::HandleText(""), "");
}

TEST(ButtonIcons, SpritePerButton) {
    // Settings is a valid button with an empty tag, unlike the values below, which throw.
    const std::pair<Button, const char*> table[] = {
        {Button::A, "<sprite=10>"},          {Button::B, "<sprite=11>"},          {Button::X, "<sprite=13>"},
        {Button::Y, "<sprite=12>"},          {Button::LeftStick, "<sprite=48>"},  {Button::RightStick, "<sprite=49>"},
        {Button::ZL, "<sprite=66>"},         {Button::ZR, "<sprite=67>"},         {Button::SL, "<sprite=66>"},
        {Button::SR, "<sprite=67>"},         {Button::Settings, ""},
    };
    for (const auto& [button, tag] : table)
        EXPECT_EQ(ButtonIconHandler::GetSpriteString(button), tag) << static_cast<int>(button);
    for (int bad : {-1, 11}) {
        try {
            ButtonIconHandler::GetSpriteString(static_cast<Button>(bad));
            // Reached only when the call returns normally. An exception of another type passes the
            // handler and fails the test by itself.
            ADD_FAILURE() << bad;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "button");
        }
    }
}

}  // namespace
