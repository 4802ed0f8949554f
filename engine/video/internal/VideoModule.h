#pragma once
namespace Engine {

// Binds the video players' advance into the frame and the engine reset; engine start-up.
void StartVideoModule();

}  // namespace Engine
