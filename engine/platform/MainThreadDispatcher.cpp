#include "engine/platform/MainThreadDispatcher.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {
struct DispatchQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};
DispatchQueue& Q() {
    static DispatchQueue q;
    return q;
}
const int kResetHook = Runtime::AddResetHook([] { MainThreadDispatcher::Clear(); });
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> step) {
    if (!step) return;
    DispatchQueue& q = Q();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(step));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> steps;
    {
        DispatchQueue& q = Q();
        std::lock_guard lock(q.mutex);
        steps.swap(q.pending);
    }
    // Run outside the lock: a step may post another, which then waits for the next frame.
    for (auto& step : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

size_t MainThreadDispatcher::PendingCount() {
    DispatchQueue& q = Q();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadDispatcher::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        DispatchQueue& q = Q();
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace Engine
