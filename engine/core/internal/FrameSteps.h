#pragma once
// The engine's named steps of the frame. Each module binds its per-frame function to its step at
// engine start-up (engine/Engine.h); the table in Runtime.cpp fixes where each step runs.
namespace Engine {

enum class FrameStep {
    BackendPump,
    DeviceLatch,
    GameFeeds,
    Scenes,
    AsyncInstantiate,
    Animators,
    Directors,
    Video,
    Http,
    Dispatcher,
    Localization,
    AudioEndFrame,
    CanvasLayout,
    BackendDraw,
    Count
};

class FrameSteps {
public:
    using Function = void (*)();
    // Binds fn to step, replacing what was bound; null unbinds. Main thread, outside a frame.
    static void Bind(FrameStep step, Function fn);
    static Function Bound(FrameStep step);
    // The step's name as the table lists it ("device latch").
    static const char* Name(FrameStep step);
};

}  // namespace Engine
