/*
 * Forwards building and detaching of object trees to GameObject, while the two flag setters write
 * their fields directly.
 */
#include "engine/core/internal/ObjectAssembly.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Engine {

GameObject* ObjectAssembly::CreateDetached(std::string name, SceneData* scene, GameObject* parent) {
    return GameObject::CreateDetached(std::move(name), scene, parent);
}

Component* ObjectAssembly::AttachComponent(GameObject* go, std::unique_ptr<Component> component, bool runHooks) {
    return go->AttachComponent(std::move(component), runHooks);
}

// Writes only the flag; no hook runs from here, whatever the old value.
void ObjectAssembly::SetActiveSilently(GameObject* go, bool active) { go->_activeSelf = active; }

void ObjectAssembly::SetEnabledSilently(Behaviour* behaviour, bool enabled) { behaviour->_enabled = enabled; }

// Ownership passes to the caller, so dropping the result deletes the child.
std::unique_ptr<GameObject> ObjectAssembly::TakeChild(GameObject* parent, GameObject* child) {
    return parent->TakeChild(child);
}

}  // namespace Engine
