// The full-screen pass in the window: the current render set-up's pass material shades the
// cameras' picture (the ambient-occlusion colour at the edges, the rim light's ring around the
// planet) by the amounts the pass defines, and the UI drawn after it stays as it is. Skipped
// where no display opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backend/sdl/GlFullScreenPass.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/ScriptableObject.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "WindowShot.h"

using namespace Engine;
using Pass = Engine::Sdl::GlFullScreenPass;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class RenderFullScreenPassTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        WindowShot::BlueCamera(world);
        // This one asset is the only quality level's pipeline, so tests change the pass by editing
        // it between frames rather than by setting the levels again.
        pipeline = ScriptableObject::CreateInstance<RenderPipelineAsset>();
        pipeline->SetName("Test");
        QualitySettings::SetLevels({{"Test", Ref<RenderPipelineAsset>(pipeline)}});
    }
    // Runs even after SetUp skips. The quality levels are static state, so without the reset this
    // test's pipeline would stay in place for later tests in the same process.
    void TearDown() override {
        QualitySettings::Reset();
        Sdl::Shutdown();
    }

    // Puts a fresh material in the pipeline, replacing the previous one. The returned pointer is
    // the material in use, so properties set through it count from the next frame.
    Material* UsePass(const std::string& shader) {
        Material* pass = Material::Create(shader, "Pass");
        pipeline->fullScreenPassMaterial = Ref<Material>(pass);
        return pass;
    }

    Sdl::GlRenderer& Frame() {
        return WindowShot::CapturedFrame(world);
    }

    RenderPipelineAsset* pipeline = nullptr;
};

// The blue of the clear colour, shaded at a corner by an AO colour of black and the given alpha.
int CornerBlue(float alpha) { return static_cast<int>(std::lround(255.0f * (1.0f - alpha * Pass::kAoStrength))); }

TEST_F(RenderFullScreenPassTest, TheAmbientOcclusionColourShadesTheEdgesByItsAlpha) {
    struct Case {
        const char* shader;
        bool active;
        Color ao;
        int cornerBlue;
    };
    // The last two cases keep the first one's opaque black, so their unshaded corners can come
    // only from the shader variant or the switch, not from the colour.
    const Case cases[] = {
        {"FullScreenPass/Main", true, Color(0, 0, 0, 1), CornerBlue(1)},
        {"FullScreenPass/Main", true, Color(0, 0, 0, 0.5f), CornerBlue(0.5f)},
        {"FullScreenPass/Main", true, Color(0, 0, 1, 1), 255},  // shading blue with blue changes nothing
        {"FullScreenPass/MainWithoutAO", true, Color(0, 0, 0, 1), 255},
        {"FullScreenPass/Main", false, Color(0, 0, 0, 1), 255},
    };
    // One window and world serve all cases; the new material each time keeps one case's colour out
    // of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + (c.active ? "" : " (off)"));
        UsePass(c.shader)->SetColor("_aocolor", c.ao);
        pipeline->fullScreenPassActive = c.active;
        Sdl::GlRenderer& r = Frame();
        ASSERT_TRUE(r.hasCapture());
        EXPECT_NEAR(r.CapturedPixel(0, 0).b, c.cornerBlue, 3);
        EXPECT_NEAR(r.CapturedPixel(kWidth - 1, kHeight - 1).b, c.cornerBlue, 3);
        EXPECT_NEAR(r.CapturedPixel(kWidth / 2, kHeight / 2).b, 255, 1) << "the middle is untouched";
    }
}

TEST_F(RenderFullScreenPassTest, TheRimLightRingsThePlanetWhereItStands) {
    // With no ambient occlusion in this variant, blue stays at 255 and the red readings come from
    // the rim alone.
    Material* pass = UsePass("FullScreenPass/MainWithoutAO");
    pass->SetColor("_RimLightColor", Color(1, 0, 0, 1));
    // The position is a fraction of the view: 0.25 of 160 and 0.5 of 120 give the pixel (40, 60).
    pass->SetVector("_PlanetPosition", Vector4(0.25f, 0.5f, 0, 0));
    pass->SetFloat("_PlanetSize", 2.0f);
    // Ring radius: 0.1 view heights per unit of size, so 24 pixels around (40, 60).
    const int cx = 40, cy = 60, radius = static_cast<int>(Pass::kRimRadius * 2.0f * kHeight);
    Sdl::GlRenderer& r = Frame();
    const int full = static_cast<int>(std::lround(255.0f * Pass::kRimStrength));
    EXPECT_NEAR(r.CapturedPixel(cx + radius, cy).r, full, 16) << "on the ring, right";
    // Both samples lie 24 pixels from the centre. A radius scaled by the width instead would reach
    // 32 pixels sideways, and the ring would be an ellipse.
    EXPECT_NEAR(r.CapturedPixel(cx, cy + radius).r, full, 16) << "on the ring, above: round on a wide view";
    EXPECT_LT(r.CapturedPixel(cx, cy).r, 4) << "inside the planet";
    EXPECT_LT(r.CapturedPixel(cx + 2 * radius, cy).r, 4) << "well outside";
    EXPECT_NEAR(r.CapturedPixel(cx + radius, cy).b, 255, 1) << "the ring adds light";

    // Edits the material already in use, so the next frame shows it; half the alpha should give
    // half the red, with half the tolerance.
    pass->SetColor("_RimLightColor", Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(Frame().CapturedPixel(cx + radius, cy).r, full / 2, 8) << "alpha is the amount";
}

TEST_F(RenderFullScreenPassTest, TheUiIsDrawnAfterThePass) {
    UsePass("FullScreenPass/Main")->SetColor("_aocolor", Color(0, 0, 0, 1));
    GameObject* root = world.Create("Canvas");
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    GameObject* go = world.Create("Corner", canvas->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta({20, 20});
    // The offset from the screen's centre is (-70, -50), which puts the image's centre at pixel
    // (10, 10). It covers 0 to 20 on both axes, so the sample at (5, 5) falls inside it, in a
    // corner the pass would blacken most.
    rect->SetAnchoredPosition({-kWidth / 2 + 10, -kHeight / 2 + 10});
    go->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    Sdl::GlRenderer& r = Frame();
    const Color32 c = r.CapturedPixel(5, 5);
    EXPECT_GT(c.r, 250);
    EXPECT_GT(c.b, 250);
    // Shows that the pass did run in this frame; without it, a white image would prove nothing
    // about the order.
    EXPECT_NEAR(r.CapturedPixel(kWidth - 1, 0).b, CornerBlue(1), 3) << "the world beside it is shaded";
}

}  // namespace
