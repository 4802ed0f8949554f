#pragma once
// AsyncOperation: the handle of a scene load, unload or asynchronous instantiation. Copies share
// one state. Progress, completion and the completed callback are driven by the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AsyncOperation {
public:
    struct State {
        float progress = 0.0f;
        bool isDone = false;
        bool failed = false;
        bool allowSceneActivation = true;
        int priority = 0;
        std::string error;
        std::vector<std::function<void(AsyncOperation)>> completed;
    };

    AsyncOperation() : _state(std::make_shared<State>()) {}
    explicit AsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    float progress() const { return _state->progress; }
    bool isDone() const { return _state->isDone; }
    // A failed operation is done and has an error text.
    bool failed() const { return _state->failed; }
    const std::string& error() const { return _state->error; }
    bool allowSceneActivation() const { return _state->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _state->allowSceneActivation = allow; }
    // Accepted and kept; the headless loader does not reorder by it.
    int priority() const { return _state->priority; }
    void SetPriority(int priority) { _state->priority = priority; }
    // Runs when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation)> callback);

    bool operator==(const AsyncOperation& other) const { return _state == other._state; }
    const std::shared_ptr<State>& state() const { return _state; }

    // For the engine: finish the operation and run its callbacks.
    void Complete(bool failed = false, std::string error = {});

private:
    std::shared_ptr<State> _state;
};

}  // namespace Engine
