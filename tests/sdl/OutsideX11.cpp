/*
 * Opens a second X connection and destroys the window by its X id; XSync waits until the server
 * has processed that before the connection closes.
 */
#include "OutsideX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace SdlTests {

bool DestroyFromOutside(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* other = XOpenDisplay(nullptr);
    if (!other) return false;
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
    return true;
}

}  // namespace SdlTests
