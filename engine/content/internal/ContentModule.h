#pragma once
namespace Engine {

// Bind the scene loads and the asynchronous instantiations into the frame and the engine reset;
// engine start-up.
void StartSceneManager();
void StartAsyncInstantiation();

}  // namespace Engine
