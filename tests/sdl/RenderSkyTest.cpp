// The background layers in the window: the sky's colour, the glow around its point and the hole
// its fade opens are drawn from the values the camera controller writes into the layer's block,
// nearer layers over farther ones whatever order they were made in, and a translucent sky dims
// what lies behind it. Skipped where no display opens.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/GlSky.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"
#include "WindowShot.h"

using namespace Engine;

namespace {

// 4:3, so a viewport x step of 0.75 is one view height.
constexpr int kWidth = 160, kHeight = 120;

const Color kBase(0.2f, 0.4f, 0.6f, 1);
const Color kMain(0.8f, 0.2f, 0.1f, 1);
const Color kGlow(0.1f, 0.9f, 0.2f, 1);
const Color kBehind(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
::testing::AssertionResult Near(Color32 px, Color want, int tol = 6) {
    const Color32 w(want);
    if (std::abs(int(px.r) - int(w.r)) <= tol && std::abs(int(px.g) - int(w.g)) <= tol &&
        std::abs(int(px.b) - int(w.b)) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(px) << " for " << Show(w);
}

class RenderSkyTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
        Camera* camera = WindowShot::BlueCamera(world);
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->transform()->SetPosition(Vector3(0, 0, -10));
    }
    void TearDown() override { Sdl::Shutdown(); }

    // A screen-filling layer at distance z in front of the camera, drawn with the named sky shader.
    MeshRenderer* Layer(const char* shader, float z, Color base) {
        GameObject* go = CreatePrimitive(PrimitiveType::Quad);
        go->transform()->SetPosition(Vector3(0, 0, z));
        go->transform()->SetLocalScale(Vector3(100, 100, 1));
        Material* m = Material::Create(shader, shader);
        m->SetColor("_BaseColor", base);
        auto* r = go->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }

    Sdl::GlRenderer& Frame() {
        return WindowShot::CapturedFrame(world);
    }
    // A pixel at a viewport point (0..1 from the bottom left).
    static Color32 At(Sdl::GlRenderer& r, float x, float y) {
        return r.CapturedPixel(std::min(kWidth - 1, int(x * kWidth)), std::min(kHeight - 1, int(y * kHeight)));
    }
};

TEST_F(RenderSkyTest, TheSkyShowsItsColourAndAGlowAroundItsPoint) {
    MeshRenderer* sky = Layer("Unlit/BackgroundSunSystem", 20, kBase);
    struct Probe {
        float x, y;
        float glow;  // the glow's weight there
    };
    struct Case {
        const char* what;
        void (*set)(MaterialPropertyBlock&);
        Color main;
        Probe probes[3];
    };
    // The glow sits at (0.25, 0.5); 0.45 view heights to its right is viewport x 0.5875, the far
    // right edge lies 0.97 view heights off, beyond its reach.
    const Case cases[] = {
        {"the material's colour alone", [](MaterialPropertyBlock&) {}, kBase, {{0.5f, 0.5f, 0}, {0.02f, 0.02f, 0}, {0.98f, 0.98f, 0}}},
        {"the sky's own colour over the material's",
         [](MaterialPropertyBlock& b) { b.SetColor("_ColorMain1", kMain); }, kMain,
         {{0.5f, 0.5f, 0}, {0.02f, 0.02f, 0}, {0.98f, 0.98f, 0}}},
        {"a glow at its point, half way out at half its reach, none beyond",
         [](MaterialPropertyBlock& b) {
             b.SetColor("_ColorMain1", kMain);
             b.SetColor("_ColorGlow", kGlow);
             b.SetVector("_ScreenPositionGlow", Vector4(0.25f, 0.5f, 0, 0));
         },
         kMain, {{0.25f, 0.5f, 1}, {0.5875f, 0.5f, 0.5f}, {0.98f, 0.5f, 0}}},
        {"the glow's amount weighs it",
         [](MaterialPropertyBlock& b) {
             b.SetColor("_ColorMain1", kMain);
             b.SetColor("_ColorGlow", kGlow);
             b.SetVector("_ScreenPositionGlow", Vector4(0.25f, 0.5f, 0, 0));
             b.SetFloat("_GlowAmount", 0.5f);
         },
         kMain, {{0.25f, 0.5f, 0.5f}, {0.5875f, 0.5f, 0.25f}, {0.98f, 0.5f, 0}}},
        {"its power sharpens it, its size adjustment shortens its reach",
         [](MaterialPropertyBlock& b) {
             b.SetColor("_ColorMain1", kMain);
             b.SetColor("_ColorGlow", kGlow);
             b.SetVector("_ScreenPositionGlow", Vector4(0.25f, 0.5f, 0, 0));
             b.SetFloat("_GlowPower", 2.0f);
             b.SetFloat("_GlowSizeAdjust", Sdl::GlSky::kGlowRadius);  // reach 1.8
         },
         kMain, {{0.25f, 0.5f, 1}, {0.5875f, 0.5f, 0.5625f}, {0.98f, 0.5f, 0.212f}}},
        {"without its own point the glow sits on the centre",
         [](MaterialPropertyBlock& b) {
             b.SetColor("_ColorGlow", kGlow);
             b.SetVector("_Center", Vector4(0.5f, 0.5f, 0, 0));
         },
         kBase, {{0.5f, 0.5f, 1}, {0.5f + 0.45f * 0.75f, 0.5f, 0.5f}, {0.02f, 0.02f, 0.114f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaterialPropertyBlock block;
        c.set(block);
        sky->SetPropertyBlock(block);
        Sdl::GlRenderer& r = Frame();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(At(r, p.x, p.y), Color::Lerp(c.main, kGlow, p.glow)))
                << "at (" << p.x << ", " << p.y << "), glow " << p.glow;
    }
}

TEST_F(RenderSkyTest, TheFadeOpensAHoleAroundItsPointOntoTheLayerBehind) {
    // The nearer layer is made first: the farther must still end up behind it.
    MeshRenderer* front = Layer("Unlit/BackgroundSunSystem", 20, Color(0, 1, 0, 1));
    Layer("Unlit/BackgroundPlanet", 30, kBehind);
    MeshRenderer* galaxy = nullptr;
    struct Case {
        const char* what;
        float fade;
        Vector2 point;
        const char* pointName;
        // Viewport points that show the layer behind, and ones that show the front layer.
        Vector2 hole, sky;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"no fade", 0.0f, {0.5f, 0.5f}, "_ScreenPositionFade", {-1, -1}, {0.5f, 0.5f}},
        {"half faded: the middle open, the corners not", 0.5f, {0.5f, 0.5f}, "_ScreenPositionFade", {0.5f, 0.5f}, {0.02f, 0.98f}},
        {"half faded around a corner's point", 0.5f, {0.1f, 0.1f}, "_ScreenPositionFade", {0.1f, 0.1f}, {0.98f, 0.98f}},
        {"fully faded from a corner: nothing left", 1.0f, {0.0f, 0.0f}, "_ScreenPositionFade", {0.98f, 0.98f}, {-1, -1}},
        {"a fade that is not a number fades nothing", nan, {0.5f, 0.5f}, "_ScreenPositionFade", {-1, -1}, {0.5f, 0.5f}},
        {"the galaxy's fade around its own point", 0.5f, {0.9f, 0.5f}, "_ScreenPosition", {0.9f, 0.5f}, {0.02f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isGalaxy = std::string(c.pointName) == "_ScreenPosition";
        if (isGalaxy && !galaxy) galaxy = Layer("Unlit/BackgroundGalaxy", 10, Color(0, 1, 0, 1));
        MaterialPropertyBlock block;
        block.SetFloat("_Fade", c.fade);
        block.SetVector(c.pointName, Vector4(c.point.x, c.point.y, 0, 0));
        if (isGalaxy) {
            // Behind the galaxy, the sun-system sky gone, the planet's sky shows.
            MaterialPropertyBlock gone;
            gone.SetFloat("_Fade", 1.0f);
            front->SetPropertyBlock(gone);
            galaxy->SetPropertyBlock(block);
        } else {
            front->SetPropertyBlock(block);
        }
        Sdl::GlRenderer& r = Frame();
        if (c.hole.x >= 0) {
            EXPECT_TRUE(Near(At(r, c.hole.x, c.hole.y), kBehind)) << "the open part";
        }
        if (c.sky.x >= 0) {
            EXPECT_TRUE(Near(At(r, c.sky.x, c.sky.y), Color(0, 1, 0, 1))) << "the part still shown";
        }
    }
}

TEST_F(RenderSkyTest, ATranslucentSkyDimsWhatLiesBehindIt) {
    // The planet-complete sequence's dim colour: the planet's sky colour times a quarter, its
    // alpha too.
    const Color dim = Color(0.33f, 0.16f, 0.1f, 1) * 0.25f;
    MeshRenderer* front = Layer("Unlit/BackgroundSunSystem", 20, Color(0, 1, 0, 1));
    Layer("Unlit/BackgroundPlanet", 30, kBehind);
    MaterialPropertyBlock block;
    block.SetColor("_ColorMain1", dim);
    front->SetPropertyBlock(block);
    Sdl::GlRenderer& r = Frame();
    const Color want = Color::Lerp(kBehind, Color(dim.r, dim.g, dim.b, 1), dim.a);
    EXPECT_TRUE(Near(At(r, 0.5f, 0.5f), want));
    EXPECT_LT(At(r, 0.5f, 0.5f).r, 205) << "the sky behind is dimmed";
}

}  // namespace
