/*
 * Creates the SDL window and its GL context and passes size and full-screen changes both ways
 * between the window and Screen. PublishToScreen carries the window's state to Screen and notes
 * what it wrote in the _known fields; ApplyScreenRequests compares Screen with those fields and
 * sends differences to the window. HandleEvent closes the loop, publishing again when SDL reports
 * that the window changed. Open builds video, window and context in that order, and Close takes
 * them down in reverse, also after a failed Open.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace Engine::Sdl {
namespace {
constexpr LogTag kWindow{"Window"};


// Zero covers both Windowed and MaximizedWindow, which SDL does not treat as full screen.
// ApplyScreenRequests also uses zero to tell that the window can be resized.
Uint32 FullScreenFlags(FullScreenMode mode) {
    switch (mode) {
        case FullScreenMode::ExclusiveFullScreen: return SDL_WINDOW_FULLSCREEN;
        case FullScreenMode::FullScreenWindow: return SDL_WINDOW_FULLSCREEN_DESKTOP;
        default: return 0;
    }
}

// SDL lists a size once for each pixel format and refresh rate, so modes that differ in format
// alone become equal here and are kept once. On an error the count is negative, the loop does not
// run and the list is empty.
std::vector<Resolution> DisplayModes(int display) {
    std::vector<Resolution> modes;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        // SDL gives a refresh rate of 0 when it is unknown; 60 stands in for it.
        Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
        bool seen = false;
        for (const Resolution& m : modes) seen = seen || m == r;
        if (!seen) modes.push_back(r);
    }
    return modes;
}

// Ignoring repeats makes a held F11 switch once instead of flickering between modes. KMOD_ALT
// covers the left and right Alt keys.
bool TogglesFullScreen(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::ShowsWindows() {
    // Null until SDL video has started, which is why Open calls this after SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

bool SdlWindow::Open(const WindowOptions& options) {
    // Reopening starts from nothing, so a second Open does not leak the earlier window or context.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(kWindow, std::string("no display (") + SDL_GetError() + ")");
        return false;
    }
    // Set as soon as video runs, because the Close calls on the failure paths below rely on it to
    // stop video again.
    _videoStarted = true;
    if (!ShowsWindows()) {
        Debug::LogWarning(kWindow, std::string("no display (SDL has only its ") + SDL_GetCurrentVideoDriver() +
                                       " driver, which shows nothing)");
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!_window) {
        // The message is built before Close, whose own SDL calls could replace the error text.
        Debug::LogWarning(kWindow, std::string("cannot create the window (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Debug::LogWarning(kWindow, std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // The player paces its own frames; waiting for the display here would double the wait.
    SDL_GL_SetSwapInterval(0);

    const int display = SDL_GetWindowDisplayIndex(_window);
    std::vector<Resolution> modes = DisplayModes(display < 0 ? 0 : display);
    if (!modes.empty()) Screen::SetResolutions(std::move(modes));
    // The mode is set before PublishToScreen, which reads it back and would otherwise keep a
    // MaximizedWindow left over from an earlier window.
    Screen::SetFullScreenMode(options.fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    PublishToScreen();
    return true;
}

// The context goes before its window and the window before the video subsystem. Each step checks
// and clears its own field, so this can be called twice or after a partly finished Open.
void SdlWindow::Close() {
    if (_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void SdlWindow::PublishToScreen() {
    if (!_window) return;
    Screen::SetSize(drawableWidth(), drawableHeight());
    const int display = SDL_GetWindowDisplayIndex(_window);
    float ddpi = 0;
    // Screen keeps its earlier density when the display is unknown or reports none.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    const Uint32 flags = SDL_GetWindowFlags(_window);
    FullScreenMode mode = Screen::fullScreenMode();
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so the whole mask must
    // be compared, and before the plain flag. Otherwise a desktop full-screen window would be
    // taken for an exclusive one.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        mode = FullScreenMode::FullScreenWindow;
    else if (flags & SDL_WINDOW_FULLSCREEN)
        mode = FullScreenMode::ExclusiveFullScreen;
    else if (mode != FullScreenMode::MaximizedWindow)
        mode = FullScreenMode::Windowed;
    Screen::SetFullScreenMode(mode);
    // From here on Screen and these fields agree, so the next ApplyScreenRequests does not mistake
    // the window's own change for a request.
    _knownWidth = Screen::width();
    _knownHeight = Screen::height();
    _knownMode = mode;
}

void SdlWindow::ApplyScreenRequests() {
    if (!_window) return;
    const FullScreenMode mode = Screen::fullScreenMode();
    // If the window last published 1280x720 and the game has since set 1600x900, the two differ
    // and the size counts as asked for.
    const bool sizeAsked = Screen::width() != _knownWidth || Screen::height() != _knownHeight;
    if (mode != _knownMode) {
        // Exclusive full screen changes the display's mode, so the closest one it supports is
        // chosen first; SDL uses it when the switch below happens.
        if (mode == FullScreenMode::ExclusiveFullScreen) {
            SDL_DisplayMode want{};
            want.w = Screen::width();
            want.h = Screen::height();
            want.refresh_rate = Screen::currentResolution().refreshRate;
            SDL_DisplayMode closest{};
            const int display = SDL_GetWindowDisplayIndex(_window);
            if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &closest))
                SDL_SetWindowDisplayMode(_window, &closest);
        }
        if (SDL_SetWindowFullscreen(_window, FullScreenFlags(mode)) != 0)
            Debug::LogWarning(kWindow, std::string("cannot change full screen (") + SDL_GetError() + ")");
        if (mode == FullScreenMode::MaximizedWindow) SDL_MaximizeWindow(_window);
        if (mode == FullScreenMode::Windowed) SDL_RestoreWindow(_window);
    }
    // Skipped in full screen, where the display decides the size. It follows the mode change so
    // that a window just leaving full screen gets its new size.
    if (sizeAsked && FullScreenFlags(mode) == 0) SDL_SetWindowSize(_window, Screen::width(), Screen::height());
    // Noting the request as known sends it once rather than on every call, even if SDL refused it.
    if (sizeAsked || mode != _knownMode) {
        // Screen keeps the request until the window reports what it became (a resize event).
        _knownWidth = Screen::width();
        _knownHeight = Screen::height();
        _knownMode = mode;
    }
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    // Closing the last window sends both a close and a quit; the game hears one request.
    if (event.type == SDL_QUIT) {
        if (!Application::quitRequested()) Application::Quit(0);
        return;
    }
    if (event.type == SDL_KEYDOWN && _window && event.key.windowID == SDL_GetWindowID(_window) &&
        TogglesFullScreen(event.key)) {
        // Applied with the frame's other screen requests, before it is drawn.
        Screen::SwitchFullScreen(!Screen::fullScreen());
        return;
    }
    if (event.type != SDL_WINDOWEVENT || !_window || event.window.windowID != SDL_GetWindowID(_window)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!Application::quitRequested()) Application::Quit(0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize can arrive as both SIZE_CHANGED and RESIZED; publishing twice just writes the
        // same state again. A move to another display matters even at the same size, since the
        // density may differ.
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: PublishToScreen(); break;
        default: break;
    }
}

void SdlWindow::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace Engine::Sdl
