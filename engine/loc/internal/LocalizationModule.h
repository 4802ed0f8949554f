#pragma once
namespace Engine {

// Binds the locale table's initialisation into the frame and the engine reset; engine start-up.
void StartLocalizationModule();

}  // namespace Engine
