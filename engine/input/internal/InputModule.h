#pragma once
namespace Engine {

// Binds the device latch into the frame and the input state into the engine reset; engine start-up.
void StartInputModule();

}  // namespace Engine
