// The demo pack's puzzle-complete bar and a controller legend drawn in a real (usually virtual)
// window, sampled at the places the layouts put them. Pixels are taken away from labels, so fonts
// and software GL do not matter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "ui/LegendPanel.h"
#include "ui/PuzzleCompletePanel.h"
#include "ui/UIGroupBase.h"
#include "ui/UIGroupSwitch.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

struct Shot {
    const char* layout;
    int width, height;
};

class PanelScreenshot : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("panel screenshots", GetParam().width, GetParam().height); !why.empty())
            GTEST_SKIP() << why;
        GameObject* copy = WindowShot::LoadLayout(world, GetParam().layout);
        ASSERT_TRUE(copy);
        group = copy->GetComponent<Zephyn::UI::UIGroupBase>();
        ASSERT_TRUE(group);
        group->Init();
    }
    void TearDown() override { Sdl::Shutdown(); }

    Sdl::GlRenderer& Frame() {
        return WindowShot::CapturedFrame(world);
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 30); ++i) Frame();
    }
    // Pixels per reference unit: the layouts match the height of a 1080-unit (landscape) or
    // 1920-unit (portrait) screen.
    static float Scale() {
        const Shot& s = GetParam();
        return float(s.height) / (s.height > s.width ? 1920.0f : 1080.0f);
    }
    // A screen pixel of a point given in reference units from the screen's centre.
    static Color32 FromCentre(Sdl::GlRenderer& r, Vector2 p) {
        const Shot& s = GetParam();
        return r.CapturedPixel(int(s.width / 2 + p.x * Scale()), int(s.height / 2 + p.y * Scale()));
    }
    // ... and from the bottom-left corner.
    static Color32 FromCorner(Sdl::GlRenderer& r, Vector2 p) { return r.CapturedPixel(int(p.x * Scale()), int(p.y * Scale())); }
    static bool Light(Color32 c) { return c.r > 180 && c.g > 180 && c.b > 180; }
    static bool Background(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 215; }
    // Half-transparent black over the blue background.
    static bool Dimmed(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 90 && c.b < 170; }

    Testing::TestWorld world;
    Zephyn::UI::UIGroupBase* group = nullptr;
};

using BarScreenshot = PanelScreenshot;

TEST_P(BarScreenshot, TheRetryBarRestsUnderTheMiddleWithItsTwoAnswers) {
    Zephyn::PuzzleCompletePanel* panel = group->puzzleCompletePanel.get();
    ASSERT_TRUE(panel);
    panel->gameObject()->SetActive(true);
    panel->ShowRetryPanel();
    {
        // Starting a screen's height down, the bar is nowhere near its place yet.
        Sdl::GlRenderer& r = Frame();
        ASSERT_TRUE(r.hasCapture());
        EXPECT_TRUE(Background(FromCentre(r, {-250, -220}))) << "the retry answer before the slide";
    }
    Run(3.0f);
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    // The bar rests at (0, -220); its answers sit 150 units either side, 240 x 80 each.
    EXPECT_TRUE(Light(FromCentre(r, {-250, -240}))) << "the retry answer's left end";
    EXPECT_TRUE(Light(FromCentre(r, {250, -200}))) << "the continue answer's right end";
    EXPECT_TRUE(Background(FromCentre(r, {0, -220}))) << "between the answers";
    EXPECT_TRUE(Background(FromCentre(r, {-320, -220}))) << "left of the bar";
    EXPECT_TRUE(Background(FromCentre(r, {-150, -300}))) << "under the bar";
}

INSTANTIATE_TEST_SUITE_P(Layouts, BarScreenshot,
                         ::testing::Values(Shot{"ui/LayoutLandscape.prefab.json", 480, 270},
                                           Shot{"ui/LayoutPortrait.prefab.json", 270, 480}));

using LegendScreenshot = PanelScreenshot;

TEST_P(LegendScreenshot, ALegendsLinesStackDownFromItsCorner) {
    auto* controller = dynamic_cast<Zephyn::UI::UIGroupSwitch*>(group);
    ASSERT_TRUE(controller);
    // The sun selection's legend: three lines.
    ASSERT_GE(controller->LegendPanels().size(), 4u);
    Zephyn::UI::Switch::LegendPanel* legend = controller->LegendPanels()[3].get();
    ASSERT_TRUE(legend);
    ASSERT_EQ(legend->Items().size(), 3u);
    legend->Show();
    Run(2.0f);
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    // The legend's top-left corner is 80 units right of and 260 up from the screen's bottom-left;
    // each line is a 480 x 40 plate, 45 units under the one before. Sampled at the plates' right
    // ends, clear of their labels.
    for (int line = 0; line < 3; ++line) {
        const float y = 260.0f - 45.0f * float(line) - 20.0f;
        EXPECT_TRUE(Dimmed(FromCorner(r, {520, y}))) << "line " << line;
        EXPECT_TRUE(Background(FromCorner(r, {600, y}))) << "right of line " << line;
    }
    EXPECT_TRUE(Background(FromCorner(r, {520, 260.0f - 45.0f * 3 - 20.0f}))) << "under the last line";
    EXPECT_TRUE(Background(FromCorner(r, {520, 280}))) << "above the legend";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LegendScreenshot, ::testing::Values(Shot{"ui/LayoutController.prefab.json", 480, 270}));

}  // namespace
