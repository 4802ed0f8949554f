#pragma once
// The windowed back end: SDL2 window, OpenGL renderer, audio device and input devices.

namespace Engine::Sdl {

// Whether SDL's video subsystem can start here (a display is present).
bool VideoAvailable();

}  // namespace Engine::Sdl
