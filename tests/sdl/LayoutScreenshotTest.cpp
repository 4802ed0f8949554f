// The demo pack's touch layouts drawn in a real (usually virtual) window: the title's start
// button and the tutorial box land where the layout puts them, in landscape and in portrait.
// Pixels are sampled away from labels, so fonts and software GL do not matter.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "ui/UIGroupPointer.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

struct Shot {
    const char* layout;
    int width, height;
};

class LayoutScreenshot : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("layout screenshots", GetParam().width, GetParam().height); !why.empty())
            GTEST_SKIP() << why;
        GameObject* copy = WindowShot::LoadLayout(world, GetParam().layout);
        ASSERT_TRUE(copy);
        group = copy->GetComponent<Zephyn::UI::UIGroupPointer>();
        ASSERT_TRUE(group);
    }
    void TearDown() override { Sdl::Shutdown(); }

    Sdl::GlRenderer& Frame() {
        return WindowShot::CapturedFrame(world);
    }
    // A screen pixel of a point given in the layout's reference units from the screen's centre.
    static Color32 At(Sdl::GlRenderer& r, Vector2 fromCentre) {
        const Shot& s = GetParam();
        const float scale = float(s.height) / (s.height > s.width ? 1920.0f : 1080.0f);
        return r.CapturedPixel(int(s.width / 2 + fromCentre.x * scale), int(s.height / 2 + fromCentre.y * scale));
    }
    static bool Light(Color32 c) { return c.r > 180 && c.g > 180 && c.b > 180; }
    static bool Background(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 215; }

    Testing::TestWorld world;
    Zephyn::UI::UIGroupPointer* group = nullptr;
};

TEST_P(LayoutScreenshot, TheTitlesStartButtonRestsUnderTheLogo) {
    group->Init();
    group->gameTitlePointer->Show();
    for (int i = 0; i < 4 * 30; ++i) Frame();
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    const Vector2 button = group->gameTitlePointer->ButtonMainScreenPosition();
    EXPECT_TRUE(Light(At(r, button + Vector2(-150, 0)))) << "the start button's left end";
    EXPECT_TRUE(Background(At(r, button + Vector2(-250, 0)))) << "left of the button";
}

TEST_P(LayoutScreenshot, TheTutorialBoxOpensInTheMiddle) {
    group->Init();
    {
        auto* box = group->tutorialMessagePanel.get();
        box->ShowMessage(nullptr, 0);
    }
    for (int i = 0; i < 5; ++i) Frame();
    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    // The box's OK button sits 100 units under its centre.
    EXPECT_TRUE(Light(At(r, {-90, -100}))) << "the OK button";
    EXPECT_TRUE(Background(At(r, {-500, -100}))) << "beside the box";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutScreenshot,
                         ::testing::Values(Shot{"ui/LayoutLandscape.prefab.json", 480, 270},
                                           Shot{"ui/LayoutPortrait.prefab.json", 270, 480}));

}  // namespace
