// The development aids in a real (usually virtual) window: screenshots rendered offscreen at their
// own size and written as PNG files, debug shapes drawn over the scene, and the system pointer
// hidden on request. Skipped where no display opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/devtools/ScreenShotTaker.h"
#include "foundation/devtools/Visualizer.h"
#include "WindowShot.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// These tests draw a green or blue cube through an orthographic camera in a small window and check
// single pixels, either of the captured window frame or of PNG files read back from disk. The
// fixture opens the window before each test and shuts SDL down after it, and Frame() advances the
// world and hands back the renderer to read pixels from. The camera sees ten units over the
// picture's height, so in this window a unit is 120 / 10 = 12 pixels, and the pixel offsets in the
// tests follow from that.
constexpr int kWidth = 160, kHeight = 120;

class DevAidsWindowTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (std::string why = WindowShot::OpenWindow("sdl_tests", kWidth, kHeight); !why.empty())
            GTEST_SKIP() << why;
    }
    // GoogleTest calls this even when SetUp skipped, so the shutdown also runs when no window
    // could be opened.
    void TearDown() override { Sdl::Shutdown(); }

    // Orthographic, half height 5, looking along +z from (0, 0, -5).
    Camera* MakeCamera(GameObject* go, Color background) {
        go->transform()->SetPosition(Vector3(0, 0, -5));
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }
    // A unit cube at the origin in a flat colour.
    void MakeCube(Color color) {
        GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
        Material* flat = Material::Create("Unlit", "Flat");
        flat->SetColor("_BaseColor", color);
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(flat);
    }
    // Runs one frame of 0.125 s and returns the live renderer. The capture has to be requested
    // before the step, because the step is what draws the frame to be captured.
    Sdl::GlRenderer& Frame() {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(0.125f);
        return renderer;
    }
    // Compares each colour channel on its own and ignores alpha, so alpha needs its own check.
    // With a tolerance of 12, an expected 128 accepts 116 to 140.
    static bool Near(Color32 c, int r, int g, int b, int tolerance = 30) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
    }
    // The picture of a PNG file, or an empty texture.
    static std::unique_ptr<Texture2D> Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto picture = std::make_unique<Texture2D>();
        // An EXPECT, since the fatal ASSERT macros only work in functions returning void. The
        // texture is therefore returned even when decoding fails.
        EXPECT_TRUE(ImageConversion::LoadImage(*picture, bytes)) << file;
        return picture;
    }
    static std::vector<fs::path> Files(const fs::path& folder) {
        std::vector<fs::path> out;
        // A missing folder gives an empty list instead of an exception, so the caller's check on
        // the count reports it.
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(DevAidsWindowTest, AShotIsTheCameraRenderedAtItsOwnSizeIntoAFolderMadeForIt) {
    GameObject* go = world.Create("Shot camera");
    MakeCamera(go, Color(1, 0, 0, 1));
    MakeCube(Color(0, 1, 0, 1));
    auto* taker = go->AddComponent<Zephyn::ScreenShotTaker>();
    taker->path = world.TempDir() + "/not/yet/there";
    taker->iPhone_65 = true;
    taker->custom = true;
    // Fractions are dropped, not rounded: 64.7 must give a width of 64, where rounding would give
    // 65.
    taker->size = Vector2(64.7f, 48.2f);
    Frame();

    taker->GrabScreenShot();
    const std::vector<fs::path> files = Files(taker->path);
    ASSERT_EQ(files.size(), 2u) << "the missing folder is made";
    // Group 1 is the preset's name, groups 2 and 3 are the width and height, which are later
    // compared with the decoded picture.
    const std::regex name(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_(iPhone6\.5|custom)_screen_(\d+)x(\d+)\.png)");
    for (const fs::path& file : files) {
        std::smatch m;
        // The match results point into this string, so it must be a named variable that outlives
        // them.
        const std::string leaf = file.filename().string();
        ASSERT_TRUE(std::regex_match(leaf, m, name)) << leaf;
        EXPECT_TRUE(world.logs().Contains("Took screenshot to: " + file.string())) << leaf;
        const auto read = Read(file);
        const Texture2D& picture = *read;
        const int w = std::stoi(m[2]), h = std::stoi(m[3]);
        EXPECT_EQ(picture.width, w) << leaf;
        EXPECT_EQ(picture.height, h) << leaf;
        EXPECT_EQ(m[1] == "custom" ? std::make_pair(64, 48) : std::make_pair(1242, 2688), std::make_pair(w, h));
        // Ten units tall: the cube is a tenth of the height across, in the middle, whatever the window.
        const float unit = static_cast<float>(h) / 10.0f;
        // The cube's edge lies half a unit from the centre, so 0.4 falls on it and 0.75 beside it.
        // For the 48-pixel-high shot a unit is 4.8 pixels, giving offsets of 1 and 3 around an
        // edge at 2.4.
        const int inside = static_cast<int>(0.4f * unit), outside = static_cast<int>(0.75f * unit);
        auto at = [&](int x, int y) { return picture.GetPixels32()[static_cast<size_t>(y * w + x)]; };
        EXPECT_TRUE(Near(at(w / 2, h / 2), 0, 255, 0)) << leaf;
        EXPECT_TRUE(Near(at(w / 2 + inside, h / 2 - inside), 0, 255, 0)) << leaf;
        EXPECT_TRUE(Near(at(w / 2 + outside, h / 2), 255, 0, 0)) << leaf;
        EXPECT_TRUE(Near(at(1, h - 2), 255, 0, 0)) << leaf;
        EXPECT_EQ(at(1, 1).a, 255) << "no alpha kept";
    }
    EXPECT_EQ(go->GetComponent<Camera>()->targetTexture.get(), nullptr) << "the camera draws to the screen again";
    // A new window frame after the shots must show the cube in its centre again, which proves more
    // than the cleared target texture does.
    EXPECT_TRUE(Near(Frame().CapturedPixel(kWidth / 2, kHeight / 2), 0, 255, 0));
}

TEST_F(DevAidsWindowTest, ATransparentShotKeepsTheBackgroundsAlpha) {
    GameObject* go = world.Create("Shot camera");
    MakeCamera(go, Color(0, 0, 0, 0));
    MakeCube(Color(0, 0, 1, 1));
    auto* taker = go->AddComponent<Zephyn::ScreenShotTaker>();
    taker->path = world.TempDir() + "/shots";
    taker->transparentBackground = true;
    // At 40 pixels high a unit is 4 pixels, so the cube covers about 18 to 22 in both directions.
    // Index 20 * 40 + 20 is inside it, while index 0 is a corner showing only background.
    taker->GrabScreenShot("custom", 40, 40, 1);
    const std::vector<fs::path> files = Files(taker->path);
    ASSERT_EQ(files.size(), 1u);
    const auto pixels = Read(files[0])->GetPixels32();
    EXPECT_EQ(pixels[0].a, 0);
    EXPECT_EQ(pixels[20 * 40 + 20].a, 255);
    EXPECT_GT(pixels[20 * 40 + 20].b, 220);
}

TEST_F(DevAidsWindowTest, DebugShapesAreBlendedOverTheSceneAfterItIsDrawn) {
    MakeCamera(world.Create("Camera"), Color(0, 0, 1, 1));
    MakeCube(Color(0, 1, 0, 1));
    world.Create("Visualizer")->AddComponent<Heddlow::Utilities::Visualizer>();
    // Half-transparent yellow in front of the cube, half a unit (6 px) wide; the cube is 12 px.
    Heddlow::Utilities::Visualizer::DrawLine({{-8, 0, -1}, {8, 0, -1}}, 5.0f, 5.0f, Color(1, 1, 0, 0.5f));
    // The line was requested before this call so that it is part of the captured frame. It spans
    // 16 units where the window shows about 13.3, so it also crosses column 10, far left of the
    // cube.
    Sdl::GlRenderer& frame = Frame();
    ASSERT_TRUE(frame.hasCapture());
    // Over the blue background: half yellow, half blue.
    EXPECT_TRUE(Near(frame.CapturedPixel(10, kHeight / 2), 128, 128, 128, 12));
    // Over the green cube, which the line is drawn after.
    EXPECT_TRUE(Near(frame.CapturedPixel(kWidth / 2, kHeight / 2), 128, 255, 0, 12));
    // Off the line: the scene alone.
    EXPECT_TRUE(Near(frame.CapturedPixel(10, kHeight / 2 + 20), 0, 0, 255, 12));
    // Five pixels from the centre is past the line's half width of 3 but still within the cube's
    // half width of 6.
    EXPECT_TRUE(Near(frame.CapturedPixel(kWidth / 2, kHeight / 2 + 5), 0, 255, 0, 12));
}

TEST_F(DevAidsWindowTest, TheSystemPointerFollowsTheGamesWish) {
    // Hiding comes first because SDL shows the pointer by default, so checking the visible state
    // first could pass without any effect of the call.
    Cursor::SetVisible(false);
    Frame();
    // SDL_QUERY only reads the pointer's state and leaves it unchanged. It is read after a frame
    // has run with the new wish.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Cursor::SetVisible(true);
    Frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
