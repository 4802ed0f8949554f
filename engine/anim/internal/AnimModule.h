#pragma once
namespace Engine {

// Bind the animators' and the directors' advance into the frame and the engine reset; engine
// start-up.
void StartAnimators();
void StartDirectors();

}  // namespace Engine
