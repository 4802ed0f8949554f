#include "engine/backend/sdl/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

// X11's headers (through SDL_syswm.h) define macros such as None and Bool that engine headers use
// as names; this file includes no engine header besides its own.
namespace Engine::Sdl::DisplayWatch {
namespace {

std::atomic<bool> g_lost{false};
Display* g_display = nullptr;
unsigned long g_window = 0;
// GLX's first error code; its drawable errors come with an X server that is going away.
int g_glxErrors = -1;
XErrorHandler g_previousErrors = nullptr;
XIOErrorHandler g_previousIoErrors = nullptr;

// Xlib's own handler prints a line and the exit handler ends the process; the back end logs once.
int OnIoError(Display*) {
    g_lost = true;
    return 0;
}

// Returning keeps the process alive; Xlib fails every later request on the broken connection.
void OnIoErrorExit(Display*, void*) { g_lost = true; }

// The window is gone: destroyed by another client, or by a server shutting down (which answers a
// pending buffer swap with GLX's bad-drawable error before it closes the connection).
bool WindowGone(const XErrorEvent& error) {
    const int code = error.error_code;
    if (error.resourceid == g_window && (code == BadWindow || code == BadDrawable)) return true;
    if (g_glxErrors < 0) return false;
    constexpr int kGlxBadDrawable = 2, kGlxBadCurrentWindow = 5, kGlxBadCurrentDrawable = 11, kGlxBadWindow = 12;
    for (int glx : {kGlxBadDrawable, kGlxBadCurrentWindow, kGlxBadCurrentDrawable, kGlxBadWindow})
        if (code == g_glxErrors + glx) return true;
    return false;
}

int OnError(Display* display, XErrorEvent* error) {
    if (g_window != 0 && WindowGone(*error)) {
        g_lost = true;
        return 0;
    }
    return g_previousErrors ? g_previousErrors(display, error) : 0;
}

}  // namespace

void Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_lost = false;
    g_display = info.info.x11.display;
    g_window = info.info.x11.window;
    int opcode = 0, firstEvent = 0, firstError = 0;
    g_glxErrors = XQueryExtension(g_display, "GLX", &opcode, &firstEvent, &firstError) ? firstError : -1;
    g_previousErrors = XSetErrorHandler(&OnError);
    g_previousIoErrors = XSetIOErrorHandler(&OnIoError);
    XSetIOErrorExitHandler(g_display, &OnIoErrorExit, nullptr);
}

void Stop() {
    if (!g_display) return;
    if (!g_lost) {
        XSetErrorHandler(g_previousErrors);
        XSetIOErrorHandler(g_previousIoErrors);
        XSetIOErrorExitHandler(g_display, nullptr, nullptr);
    }
    g_display = nullptr;
    g_window = 0;
}

bool Lost() { return g_lost; }

}  // namespace Engine::Sdl::DisplayWatch
