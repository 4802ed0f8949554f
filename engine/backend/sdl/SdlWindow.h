#pragma once
// The player's window: an SDL2 window with an OpenGL 3.3 core context. It keeps the engine's
// Screen in step with the window (size, density, full screen, the display's modes) and applies
// the game's Screen requests to the window. Main thread only.
#include <string>

#include "engine/platform/Screen.h"

struct SDL_Window;
union SDL_Event;

namespace Engine::Sdl {

struct WindowOptions {
    std::string title = "Zephyn";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video, opens the window and makes its GL context current. False (logged) when
    // there is no display or no OpenGL 3.3.
    bool Open(const WindowOptions& options);
    // With SDL video started: whether its driver shows windows to someone. Without a display SDL
    // falls back to drivers that draw nowhere; those count only when SDL_VIDEODRIVER asks for them.
    static bool ShowsWindows();
    void Close();
    bool isOpen() const { return _window != nullptr; }

    // Window events: resizes and moves between displays update Screen; closing asks the game to
    // quit; F11 and Alt+Enter switch full screen (Screen::fullScreenSwitched tells the game).
    void HandleEvent(const SDL_Event& event);
    // Carries Screen::SetResolution / full-screen requests made since the last call to the window.
    void ApplyScreenRequests();
    void SwapBuffers();

    // Size of the GL drawable in pixels (differs from the window size on high-density displays).
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* handle() const { return _window; }

private:
    void PublishToScreen();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    // What Screen held after the window last wrote it; a difference is the game asking for a change.
    int _knownWidth = 0;
    int _knownHeight = 0;
    FullScreenMode _knownMode = FullScreenMode::Windowed;
};

}  // namespace Engine::Sdl
