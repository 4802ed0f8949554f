/*
 * Finishes an operation once and runs its callbacks, or runs a callback at once when it is added
 * after completion.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Debug.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation)> callback) {
    if (!callback) return;
    if (_state->isDone) {
        callback(*this);
        return;
    }
    _state->completed.push_back(std::move(callback));
}

void AsyncOperation::Complete(bool failed, std::string error) {
    if (_state->isDone) return;
    _state->failed = failed;
    _state->error = std::move(error);
    _state->progress = 1.0f;
    // Set before the callbacks run, so one that calls OnCompleted again is served immediately and
    // does not grow the list.
    _state->isDone = true;
    auto callbacks = std::move(_state->completed);
    _state->completed.clear();
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

}  // namespace Engine
