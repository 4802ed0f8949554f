#pragma once
// What other X clients do to the player's window, done from a connection of the test's own.
struct SDL_Window;

namespace SdlTests {

// Destroys window's X window as another client would; false where the window is not on X11.
bool DestroyFromOutside(SDL_Window* window);

}  // namespace SdlTests
