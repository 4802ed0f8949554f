#pragma once
// What the window tests share: opening the (usually virtual) X11 window and a camera whose blue
// clear colour every shot reads as "nothing drawn here".
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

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

}  // namespace WindowShot
