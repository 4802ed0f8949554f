#pragma once
// The windowed back end: SDL2 window, OpenGL renderer, audio device and input devices. The player
// starts it once when it is not headless:
//   if (!Sdl::StartWindowed(windowOptions)) return 1;
//   while (...) Runtime::Step(dt);
//   Sdl::Shutdown();
// Its event pump is the frame's first input step, ahead of the device latch, so this frame's
// events count in this frame; drawing is the render phase's last step.
#include <functional>

#include "engine/backend/sdl/SdlWindow.h"

namespace Engine::Sdl {

class GlRenderer;

// Whether there is a display to open a window on: DISPLAY, WAYLAND_DISPLAY, or a driver asked for
// in SDL_VIDEODRIVER. StartWindowed still refuses a display SDL cannot reach (without one SDL falls
// back to drivers that show nothing).
bool VideoAvailable();

// Opens the window, starts the renderer and the input devices and hooks them into the frame loop;
// gamepad rumble becomes the haptics device, cameras can render into target textures, and the
// system pointer follows Cursor::visible at each drawn frame. False (logged) when there is no display or no OpenGL
// 3.3; nothing stays started then.
bool StartWindowed(const WindowOptions& options = {});
// Unhooks and closes everything StartWindowed started. Safe to call when not started.
void Shutdown();
bool IsRunning();

// Reads SDL's pending events into the engine (input, window size, quit requests) and carries the
// game's Screen requests to the window.
void PumpEvents();

// The overlay drawn over the world each frame (the UI layer), with the framebuffer size.
void SetOverlay(std::function<void(int width, int height)> overlay);

// Null unless running (tests).
SdlWindow* Window();
GlRenderer* Renderer();

}  // namespace Engine::Sdl
