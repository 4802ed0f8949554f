#pragma once
namespace Engine {

// Binds the canvases' layout pass into the frame, before the back end draws; engine start-up.
void StartUiModule();

}  // namespace Engine
