#pragma once
// The window's input devices: SDL's mouse, keyboard, touch and game-controller events reported to
// the engine (engine/input/internal/InputDevices.h) as they arrive. Positions become pixels from the
// bottom-left corner of the drawable, as the engine counts them. Controllers take the first free
// pad slot when plugged in and free it when pulled out. Main thread only.
#include <cstdint>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/platform/Haptics.h"

union SDL_Event;
struct SDL_Window;

namespace Engine::Sdl {

class SdlInput {
public:
    // Starts SDL's controller subsystem and opens the controllers already plugged in.
    static bool Start(SDL_Window* window);
    static void Stop();

    // One event; false when it is not an input event.
    static bool HandleEvent(const SDL_Event& event);

    // The engine key of an SDL scancode (layout-independent); KeyCode::None when the game has no such key.
    static KeyCode KeyFromScancode(int scancode);
    // The name of the key on the player's keyboard layout (SDL_GetKeyName), e.g. "Z" for the key
    // where a QWERTY board has Y; the engine's own name when SDL has none.
    static std::string KeyName(KeyCode key);

    // Rumbles the pad with the latest activity; strength 0..1. False when it cannot rumble.
    static bool Rumble(float lowStrength, float highStrength, int milliseconds);
    // What a haptic pattern feels like on a controller.
    static void PlayPattern(HapticPattern pattern);
    // The pad slot a controller instance occupies; -1 when none.
    static int PadOf(int32_t instanceId);
};

}  // namespace Engine::Sdl
