#pragma once
namespace Engine {

// Binds the HTTP transfers and the main-thread dispatcher into the frame; engine start-up.
void StartPlatformModule();

}  // namespace Engine
