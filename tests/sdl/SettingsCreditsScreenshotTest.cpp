// The settings menu and the credits of the three layouts drawn in a real (usually virtual) window:
// the Audio page's volume bar and the menu's edge land where the templates put them, and the
// credits' logo rises from the bottom as the text scrolls; what slid out of the menu is clipped. Pixels are sampled away from labels,
// so fonts and software GL do not matter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/settings/GameSettingsHandler.h"
#include "ui/UICreditsPanel.h"
#include "ui/UIGroupBase.h"
#include "ui/UISettingsPanel.h"
#include "WindowShot.h"

using namespace Engine;
using Zephyn::UI::UISettingsPanel;

namespace {

struct MenuShot {
    const char* layout;
    int width, height;
    // Half the menu's width and its height with the Audio page open, in layout units.
    float halfWidth, audioPageHeight;
    // Half the volume bar's width.
    float halfBar;
};

class SettingsCreditsShot : public ::testing::TestWithParam<MenuShot> {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("settings and credits screenshots", GetParam().width, GetParam().height); !why.empty())
            GTEST_SKIP() << why;
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        // The settings store applies the stored screen mode when it starts (by default it picks
        // the largest full-screen mode); the shots keep the window's own size.
        Zephyn::GameSettingsHandler::Instance();
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        GameObject* copy = WindowShot::LoadLayout(world, GetParam().layout);
        ASSERT_TRUE(copy);
        group = copy->GetComponent<Zephyn::UI::UIGroupBase>();
        ASSERT_TRUE(group);
        group->Init();
        // The menu's instant hide still runs its closing tween; a menu opened before it ends
        // would be switched off by it.
        for (int i = 0; i < 10; ++i) world.Step(1.0f / 30.0f);
        // The sun's label waits for a state to hide it; it would stand behind the menu's top.
        if (auto* label = group->sunSystemLabelPanel.get()) label->gameObject()->SetActive(false);
        menu = copy->GetComponentInChildren<UISettingsPanel>(true);
        ASSERT_TRUE(menu);
    }
    void TearDown() override { Sdl::Shutdown(); }

    Sdl::GlRenderer& Frame() {
        return WindowShot::CapturedFrame(world);
    }
    static float Scale() {
        const MenuShot& s = GetParam();
        return float(s.height) / (s.height > s.width ? 1920.0f : 1080.0f);
    }
    // A screen pixel of a point given in layout units from the screen's centre.
    static Color32 At(Sdl::GlRenderer& r, Vector2 fromCentre) {
        const MenuShot& s = GetParam();
        return r.CapturedPixel(int(s.width / 2 + fromCentre.x * Scale()), int(s.height / 2 + fromCentre.y * Scale()));
    }
    static bool Light(Color32 c) { return c.r > 180 && c.g > 180 && c.b > 180; }
    static bool Background(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 215; }
    // The menu's backdrop: almost black over the blue.
    static bool Backdrop(Color32 c) { return c.r < 40 && c.g < 40 && c.b < 90; }
    static bool Black(Color32 c) { return c.r < 40 && c.g < 40 && c.b < 40; }

    Testing::TestWorld world;
    Zephyn::UI::UIGroupBase* group = nullptr;
    UISettingsPanel* menu = nullptr;
};

TEST_P(SettingsCreditsShot, TheAudioPageOpensWithItsVolumeBarUnderTheHeader) {
    const MenuShot& s = GetParam();
    menu->Show();
    for (int i = 0; i < 30; ++i) Frame();
    menu->ShowSection(Zephyn::UI::UISettingsPanel::SectionType::Audio);
    for (int i = 0; i < 30; ++i) Frame();
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    EXPECT_FLOAT_EQ(menu->Rectangle()->sizeDelta().y, s.audioPageHeight);
    // The bar's centre lies 185 units under the menu's top edge; the stored volume is full.
    const float top = s.audioPageHeight / 2;
    const float bar = top - 185;
    EXPECT_TRUE(Light(At(r, {-s.halfBar + 20, bar}))) << "the volume bar's left end";
    EXPECT_TRUE(Light(At(r, {s.halfBar - 20, bar}))) << "the volume bar's right end";
    EXPECT_TRUE(Backdrop(At(r, {s.halfWidth - 20, 0}))) << "inside the menu's right edge";
    EXPECT_TRUE(Background(At(r, {s.halfWidth + 40, 0}))) << "right of the menu";
    EXPECT_TRUE(Background(At(r, {-s.halfWidth - 70, 0}))) << "the entries slid out to the left are clipped";
    EXPECT_TRUE(Background(At(r, {0, top + 40}))) << "above the menu";
    EXPECT_TRUE(Backdrop(At(r, {0, -top + 20}))) << "inside the menu's bottom edge";
}

TEST_P(SettingsCreditsShot, TheCreditsLogoRisesFromTheBottomAsTheTextScrolls) {
    const MenuShot& s = GetParam();
    auto* credits = group->creditsPanel.get();
    ASSERT_TRUE(credits);
    group->ShowCredits();
    // Faded in after 1 s, scrolling after 2 s: run until the logo (200 units high, 100 under the
    // content's top) is all in view.
    RectTransform* content = credits->creditsRect.get();
    ASSERT_TRUE(content);
    for (int i = 0; i < 30 * 12 && content->anchoredPosition().y < 420; ++i) Frame();
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    const float risen = content->anchoredPosition().y;
    ASSERT_GE(risen, 420.0f) << "the credits scroll";
    const float bottom = -(s.height > s.width ? 1920.0f : 1080.0f) / 2;
    const float logoCentre = bottom + risen - 200;
    EXPECT_TRUE(Light(At(r, {0, logoCentre}))) << "the logo";
    EXPECT_TRUE(Light(At(r, {-230, logoCentre}))) << "the logo's left end";
    EXPECT_TRUE(Black(At(r, {-290, logoCentre}))) << "the credits' backdrop beside the logo";
    EXPECT_TRUE(Black(At(r, {0, logoCentre - 130}))) << "between the logo and the first role";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SettingsCreditsShot,
                         ::testing::Values(MenuShot{"ui/LayoutLandscape.prefab.json", 480, 270, 400, 490, 300},
                                           MenuShot{"ui/LayoutPortrait.prefab.json", 270, 480, 450, 490, 350},
                                           MenuShot{"ui/LayoutController.prefab.json", 480, 270, 400, 620, 300}));

}  // namespace
