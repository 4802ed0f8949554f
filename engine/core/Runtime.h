#pragma once
// The frame loop. Every back end runs the same Step:
//  1. time advances (scaled frame time capped at maximumDeltaTime), frame counter + 1
//  2. the input back end writes this frame's input                       (FramePhase::Input)
//  3. pending Starts
//  4. Update of every enabled behaviour, by execution order, then creation
//  5. coroutines waiting for a frame or for time; then asynchronous operations (FramePhase::Async)
//     and delayed destroys
//  6. LateUpdate
//  7. this frame's audio commands are committed as one batch              (FramePhase::Audio)
//  8. render (FramePhase::Render), then end-of-frame coroutines
//  9. objects destroyed this frame are freed
// Inside each phase the engine's own steps run in the fixed order of the table in Runtime.cpp;
// hooks take their place among them by order. The frame-rate cap is the windowed back end's business.
#include <functional>

namespace Engine {

enum class FramePhase { Input = 0, Async = 1, Audio = 2, Render = 3 };

// Where a hook runs inside its phase: after the engine steps whose order is lower or equal, and
// after the hooks of the same order added before it. The engine's steps sit at these orders.
struct FrameOrder {
    // Before any engine step of the phase.
    static constexpr int First = 0;
    // Input phase.
    static constexpr int BackendPump = 100;
    static constexpr int DeviceLatch = 200;
    // The game's own input feeds: they read the latched devices and write the game's input tables.
    static constexpr int GameFeeds = 300;
    // Async phase.
    static constexpr int Scenes = 100;
    static constexpr int AsyncInstantiate = 200;
    static constexpr int Animators = 300;
    static constexpr int Directors = 400;
    static constexpr int Video = 500;
    static constexpr int Http = 600;
    static constexpr int Dispatcher = 700;
    static constexpr int Localization = 800;
    // Audio phase.
    static constexpr int AudioEndFrame = 100;
    // Render phase.
    static constexpr int CanvasLayout = 100;
    static constexpr int BackendDraw = 200;
    // After every engine step of the phase.
    static constexpr int Last = 1000;
};

class Runtime {
public:
    // Runs one frame of unscaledDt seconds.
    static void Step(float unscaledDt);
    // Runs hook in phase at order (FrameOrder); returns a token for RemoveHook. A hook added while
    // its phase runs first runs in the next frame.
    static int AddHook(FramePhase phase, int order, std::function<void()> hook);
    // A removed hook does not run again, even later in the phase that removed it.
    static void RemoveHook(int token);
    // Modules clear their own state when the engine is reset (tests).
    static int AddResetHook(std::function<void()> hook);
    // Destroys every object and scene at once and restarts time; hooks and steps stay registered.
    static void Reset();
    // Whether Step is running (for diagnostics).
    static bool InFrame();
};

}  // namespace Engine
