#pragma once
// Watches the window's X connection. Xlib ends the process when the connection breaks (the server
// gone, the client killed) or when a request fails on a window destroyed from outside; watched,
// either only marks the display lost, so the player quits cleanly: its quit hooks run, and GL and
// the window are never touched again. Main thread.
struct SDL_Window;

namespace Engine::Sdl::DisplayWatch {

// Starts watching the display of window; nothing on video drivers other than X11.
void Watch(SDL_Window* window);
// Gives the errors back to the handlers that had them; not after the display was lost.
void Stop();
// Whether the connection broke or the window was destroyed since Watch.
bool Lost();

}  // namespace Engine::Sdl::DisplayWatch
