#pragma once
// Asynchronous instantiation of a template by content path. The copy is made in a later frame's
// asynchronous step; the handle then reports success (with the instance) or failure. Releasing the
// handle destroys the instance.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

class InstantiateHandle {
public:
    struct State {
        std::string path;
        Ref<Transform> parent;
        bool hasParent = false;
        bool isDone = false;
        bool succeeded = false;
        bool released = false;
        std::string error;
        Ref<GameObject> result;
        std::vector<std::function<void(InstantiateHandle)>> completed;
    };

    InstantiateHandle() = default;
    explicit InstantiateHandle(std::shared_ptr<State> s) : _state(std::move(s)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    bool isDone() const { return _state && _state->isDone; }
    bool succeeded() const { return _state && _state->succeeded; }
    const std::string& error() const;
    // The instance; null before completion, on failure and after Release.
    GameObject* Result() const { return _state ? _state->result.get() : nullptr; }
    // Runs on completion, at once when already complete.
    void OnCompleted(std::function<void(InstantiateHandle)> callback);
    // Destroys the instance (or cancels a pending copy).
    void Release();

    static InstantiateHandle Start(const std::string& templatePath, Transform* parent = nullptr);
    // Finishes pending copies; called by the frame loop.
    static void Step();

private:
    std::shared_ptr<State> _state;
};

}  // namespace Engine
