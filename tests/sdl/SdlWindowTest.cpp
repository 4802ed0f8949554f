// The window and the GL renderer under a real (usually virtual) X display: a red cube in front of
// the camera is drawn red in the middle of the frame, the background colour fills the corners,
// and the engine's Screen follows the window. Skipped where no display can be opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"

#if defined(__SANITIZE_ADDRESS__)
// The GL driver, its compiler and the desktop bus SDL talks to keep a few allocations for the life
// of the process; they are not ours to free. Libraries stay loaded so that the leak report can
// still name the ones those allocations came from.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:_dri.so\nleak:libLLVM\nleak:libz3.so\nleak:libX11.so\n";
}
extern "C" int dlclose(void*) { return 0; }
#endif

using namespace Engine;

namespace {

class SdlWindowTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Sdl::WindowOptions options;
        options.title = "sdl_tests";
        options.width = 160;
        options.height = 120;
        if (!Sdl::StartWindowed(options)) GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    void TearDown() override { Sdl::Shutdown(); }

    Camera* MakeCamera(Color background) {
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(Vector3(0, 0, -5));
        auto* camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    // Draws one frame and reads it back before it is shown.
    Sdl::GlRenderer& Frame() {
        Sdl::GlRenderer& renderer = *Sdl::Renderer();
        renderer.CaptureNextFrame();
        Sdl::PumpEvents();
        world.Step(0.125f);
        return renderer;
    }
};

TEST_F(SdlWindowTest, EventsWaitingBeforeAFrameCountInThatFrame) {
    // The back end's pump is the frame's first input step: no pumping by hand before Step.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    world.Step(0.125f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    e.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    world.Step(0.125f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlWindowTest, RedCubeInTheMiddleBackgroundInTheCorner) {
    MakeCamera(Color(0, 0, 1, 1));
    GameObject* sun = world.Create("Sun");
    sun->AddComponent<Light>()->type = LightType::Directional;  // shines along +z, onto the cube's face
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    Material* red = Material::Create("Lit", "Red");
    red->SetColor("_BaseColor", Color(1, 0, 0, 1));
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);

    Sdl::GlRenderer& frame = Frame();
    ASSERT_TRUE(frame.hasCapture());
    EXPECT_EQ(frame.captureWidth(), Screen::width());
    EXPECT_EQ(frame.captureHeight(), Screen::height());
    EXPECT_GE(frame.drawCalls(), 1);
    const Color32 centre = frame.CapturedPixel(frame.captureWidth() / 2, frame.captureHeight() / 2);
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    const Color32 corner = frame.CapturedPixel(2, 2);
    EXPECT_LT(corner.r, 30);
    EXPECT_LT(corner.g, 30);
    EXPECT_GT(corner.b, 220);

    // A property block wins over the material.
    MaterialPropertyBlock green;
    green.SetColor("_BaseColor", Color(0, 1, 0, 1));
    cube->GetComponent<MeshRenderer>()->SetPropertyBlock(green);
    const Color32 overridden = Frame().CapturedPixel(frame.captureWidth() / 2, frame.captureHeight() / 2);
    EXPECT_LT(overridden.r, 60);
    EXPECT_GT(overridden.g, 180);
}

TEST_F(SdlWindowTest, SpritesDrawBackToFrontOverTheWorld) {
    Camera* camera = MakeCamera(Color(0, 0, 0, 1));
    camera->orthographic = true;
    // White pixels: the sprite shows its colour.
    auto* texture = static_cast<Texture2D*>(Assets::Adopt(std::make_unique<Texture2D>(2, 2)));
    texture->Apply();
    Sprite* sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f), 1.0f);
    GameObject* back = world.Create("Back");
    back->transform()->SetPosition(Vector3(0, 0, 2));
    auto* backRenderer = back->AddComponent<SpriteRenderer>();
    backRenderer->sprite = Ref<Sprite>(sprite);
    backRenderer->color = Color(1, 0, 0, 1);
    GameObject* front = world.Create("Front");
    front->transform()->SetPosition(Vector3(0, 0, 1));
    auto* frontRenderer = front->AddComponent<SpriteRenderer>();
    frontRenderer->sprite = Ref<Sprite>(sprite);
    frontRenderer->color = Color(0, 1, 0, 0.5f);

    Sdl::GlRenderer& frame = Frame();
    const Color32 centre = frame.CapturedPixel(frame.captureWidth() / 2, frame.captureHeight() / 2);
    // Half green over red.
    EXPECT_NEAR(centre.r, 128, 20);
    EXPECT_NEAR(centre.g, 128, 20);
    EXPECT_LT(centre.b, 20);
    const Color32 corner = frame.CapturedPixel(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);
}

TEST_F(SdlWindowTest, LinesAreRibbonsOfTheirWidthAndTheOverlayRunsLast) {
    Camera* camera = MakeCamera(Color(0, 0, 0, 1));
    camera->orthographic = true;  // 10 units high over 120 pixels
    GameObject* go = world.Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({Vector3(-10, 0, 0), Vector3(10, 0, 0)});
    line->startWidth = line->endWidth = 1.0f;
    line->startColor = line->endColor = Color(1, 1, 0, 1);
    int overlayWidth = 0;
    Sdl::SetOverlay([&](int width, int) { overlayWidth = width; });

    Sdl::GlRenderer& frame = Frame();
    const int w = frame.captureWidth(), h = frame.captureHeight();
    const Color32 onLine = frame.CapturedPixel(w / 4, h / 2);
    EXPECT_GT(onLine.r, 220);
    EXPECT_GT(onLine.g, 220);
    EXPECT_LT(onLine.b, 30);
    // Half a unit either side is 6 pixels; 12 pixels off the line is background.
    const Color32 offLine = frame.CapturedPixel(w / 4, h / 2 + 12);
    EXPECT_LT(offLine.r + offLine.g + offLine.b, 30);
    EXPECT_EQ(overlayWidth, w);
    Sdl::SetOverlay(nullptr);
}

TEST_F(SdlWindowTest, ScreenFollowsTheWindowAndResolutionRequestsReachIt) {
    EXPECT_EQ(Screen::width(), 160);
    EXPECT_EQ(Screen::height(), 120);
    EXPECT_FALSE(Screen::resolutions().empty());
    Screen::SetResolution(200, 150, false);
    Frame();
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl::Window()->handle(), &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(Sdl::Window()->handle());
    SDL_PushEvent(&close);
    Frame();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(SdlWindowTest, F11AndAltEnterSwitchFullScreenAndSayWhoSwitched) {
    std::vector<bool> switched;
    Screen::fullScreenSwitched().Add([&](bool on) { switched.push_back(on); });
    auto press = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(Sdl::Window()->handle());
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    auto windowIsFullScreen = [] { return (SDL_GetWindowFlags(Sdl::Window()->handle()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(Screen::fullScreen());

    press(SDLK_F11, KMOD_NONE);
    Frame();
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(windowIsFullScreen());
    press(SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FALSE(windowIsFullScreen());
    press(SDLK_RETURN, KMOD_NONE);  // Enter alone is the game's
    Frame();
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
}

}  // namespace
