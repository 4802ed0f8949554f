// A mask drawn in a real (usually virtual) window: a red card twice the mask's width shows only
// inside the mask, nested masks cut to their overlap, and graphics after a masked one draw whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class MaskScreenshot : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("mask screenshots", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        WindowShot::BlueCamera(world);
        GameObject* root = world.Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override { Sdl::Shutdown(); }

    // A rectangle centred at the screen's centre plus position (one unit a pixel).
    RectTransform* Make(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        GameObject* go = world.Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    Sdl::GlRenderer& Frame() {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(0.125f);
        return renderer;
    }
    Color32 At(Sdl::GlRenderer& r, int dx, int dy) { return r.CapturedPixel(kWidth / 2 + dx, kHeight / 2 + dy); }
    static bool Red(Color32 c) { return c.r > 215 && c.g < 40 && c.b < 40; }
    static bool Green(Color32 c) { return c.g > 215 && c.r < 40 && c.b < 40; }
    static bool Background(Color32 c) { return c.r < 40 && c.g < 40 && c.b > 215; }

    Canvas* canvas = nullptr;
};

TEST_F(MaskScreenshot, ChildrenShowOnlyInsideTheMaskAndLaterGraphicsDrawWhole) {
    // A 60 x 40 mask (no graphic of its own) holding a 120 x 30 red card and, inside a second
    // 20-wide mask at its right, a green card.
    RectTransform* outer = Make("Window", canvas, {0, 0}, {60, 40});
    outer->gameObject()->AddComponent<RectMask>();
    Make("Card", outer, {0, 0}, {120, 30})->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    RectTransform* inner = Make("Inner", outer, {30, 0}, {20, 40});
    inner->gameObject()->AddComponent<RectMask>();
    Make("Green", inner, {0, 0}, {100, 10})->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 1);
    // Drawn after the masked ones: must not inherit their scissor box.
    Make("After", canvas, {0, 45}, {140, 6})->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);

    Sdl::GlRenderer& r = Frame();
    ASSERT_TRUE(r.hasCapture());
    EXPECT_TRUE(Red(At(r, -25, 10))) << "the card inside the mask";
    EXPECT_TRUE(Background(At(r, -40, 0))) << "the card left of the mask";
    EXPECT_TRUE(Background(At(r, 50, 10))) << "the card right of the mask";
    EXPECT_TRUE(Green(At(r, 25, 0))) << "the green card where both masks overlap";
    EXPECT_TRUE(Red(At(r, 15, 10))) << "outside the inner mask the card shows";
    EXPECT_TRUE(Background(At(r, 45, 0))) << "the green card beyond the outer mask";
    EXPECT_TRUE(Red(At(r, -65, 45))) << "a later graphic's left end";
    EXPECT_TRUE(Red(At(r, 65, 45))) << "a later graphic's right end";
}

}  // namespace
