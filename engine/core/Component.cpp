/*
 * Forwards name, transform, destruction and scene moves from a component to its game object or the
 * lifecycle, tolerating a component that is not attached yet.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Transform.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    // The name is returned by reference, so the unattached case needs a string that outlives the
    // call.
    static const std::string empty;
    return _gameObject ? _gameObject->name() : empty;
}

void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
}

void Component::OnDestroyRequested() { Lifecycle::Destroy(this); }

// A component cannot leave its object: the object moves, with its root.
void Component::OnMoveToPersistentScene() {
    if (_gameObject) DontDestroyOnLoad(_gameObject);
}

std::string Component::ToString() const { return name() + " (" + std::string(GetType().name) + ")"; }

}  // namespace Engine
