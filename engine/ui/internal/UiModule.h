#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Canvas;

// Binds the canvases' layout pass into the frame, before the back end draws; engine start-up.
void StartUiModule();

// Every canvas that is enabled, in the order they were enabled; entries can read null.
const std::vector<Ref<Canvas>>& EnabledCanvasList();

}  // namespace Engine
