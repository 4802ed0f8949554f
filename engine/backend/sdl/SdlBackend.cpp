#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

namespace Engine::Sdl {

bool VideoAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

}  // namespace Engine::Sdl
