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
// The frame-rate cap is the windowed back end's business.
#include <functional>

namespace Engine {

enum class FramePhase { Input = 0, Async = 1, Audio = 2, Render = 3 };

class Runtime {
public:
    // Runs one frame of unscaledDt seconds.
    static void Step(float unscaledDt);
    // Registers a module's work for one phase; returns a token for RemoveHook.
    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int token);
    // Modules clear their own state when the engine is reset (tests).
    static int AddResetHook(std::function<void()> hook);
    // Destroys every object and scene at once and restarts time; hooks stay registered.
    static void Reset();
    // Whether Step is running (for diagnostics).
    static bool InFrame();
};

}  // namespace Engine
