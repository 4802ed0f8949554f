#pragma once
// Hands work from any thread to the main thread. Posted steps run in the async phase of a frame,
// in the order they were posted; a step posted while the queue drains runs in the next frame.
#include <cstddef>
#include <functional>

namespace Engine {

class MainThreadDispatcher {
public:
    // Any thread. A step that throws is logged and the rest still run.
    static void Enqueue(std::function<void()> step);
    // Main thread: runs the steps posted before this call; the frame loop calls it once per frame.
    static void Drain();
    // Any thread.
    static size_t PendingCount();
    // Drops every pending step without running it (engine reset).
    static void Clear();
};

}  // namespace Engine
