#pragma once
// What the window tests share: opening the (usually virtual) X11 window and a camera whose blue
// clear colour every shot reads as "nothing drawn here".
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utilities/Ticker.h"

namespace WindowShot {

// Empty when the window opened; otherwise why the test skips.
inline std::string OpenWindow(const char* title, int width, int height) {
    if (!std::getenv("DISPLAY")) return "no DISPLAY; run under xvfb-run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine::Sdl::WindowOptions options;
    options.title = title;
    options.width = width;
    options.height = height;
    if (!Engine::Sdl::StartWindowed(options)) return std::string("no window: ") + SDL_GetError();
    return {};
}

inline Engine::Camera* BlueCamera(Engine::Testing::TestWorld& world) {
    auto* camera = world.Create("Main Camera")->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(0, 0, 1, 1);
    return camera;
}

// One 30 fps frame of the world, drawn by the window's renderer and read back.
inline Engine::Sdl::GlRenderer& CapturedFrame(Engine::Testing::TestWorld& world) {
    Engine::Sdl::GlRenderer& renderer = *Engine::Sdl::Renderer();
    renderer.CaptureNextFrame();
    Engine::Sdl::PumpEvents();
    world.Step(1.0f / 30.0f);
    return renderer;
}

// A layout template of the build tree's pack, copied and switched on over a ticker (its panels
// tween on it) and a blue camera; null when the template does not load.
inline Engine::GameObject* LoadLayout(Engine::Testing::TestWorld& world, const char* layout) {
    Engine::Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
    world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
    BlueCamera(world);
    auto* source = Engine::Assets::Load<Engine::GameObject>(layout);
    if (!source) return nullptr;
    Engine::GameObject* copy = Engine::Instantiate(source);
    copy->SetActive(true);
    return copy;
}

}  // namespace WindowShot
