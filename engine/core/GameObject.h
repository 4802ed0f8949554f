#pragma once
// GameObject: a node of a scene. It owns its Transform (always its first component), its other
// components and its child objects. Roots are owned by their scene.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class Transform;
class SceneData;
struct Scene;

class GameObject : public Object {
    ZE_OBJECT(GameObject, "Engine.GameObject", Object)

public:
    // Creates an active root object in the active scene (or under parent) with a Transform.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    bool activeSelf() const { return _activeSelf; }
    // Active itself, all its parents active, and in a loaded scene.
    bool activeInHierarchy() const;
    // Runs the enable or disable hooks of the objects whose state changes, at once.
    void SetActive(bool active);
    int layer = 0;
    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene scene() const;
    SceneData* sceneData() const;
    std::string ToString() const override;

    // Adds a component; if the object is active, its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }

    // The first live component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->IsAlive())
                if (T* t = ObjectCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (c->IsAlive())
                if (T* t = ObjectCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, parents before children, this object included.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (child->IsAlive())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (includeInactive || g->activeInHierarchy())
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // The first object with that name among the loaded scenes' active objects, or null.
    static GameObject* Find(const std::string& name);

    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

protected:
    void OnDestroyRequested() override;
    void OnDestroyImmediateRequested() override;
    void OnMoveToPersistentScene() override;

private:
    friend class Transform;
    friend class Lifecycle;
    friend class SceneData;
    friend class ObjectAssembly;
    explicit GameObject(std::string name);
    static GameObject* CreateDetached(std::string name, SceneData* scene, GameObject* parent);
    Component* AttachComponent(std::unique_ptr<Component> component, bool runHooks);
    std::unique_ptr<GameObject> TakeChild(GameObject* child);
    // Takes this object out of its parent or its scene; null when neither holds it.
    std::unique_ptr<GameObject> TakeFromOwner();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!IsAlive()) return;
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : _components)
            if (c->IsAlive())
                if (T* t = ObjectCast<T>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    SceneData* _scene = nullptr;
    bool _activeSelf = true;
    bool _destroying = false;
};

namespace detail {
// Loaded scenes in creation order, the persistent one included.
std::vector<GameObject*> LoadedRoots();
}  // namespace detail

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : detail::LoadedRoots()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : detail::LoadedRoots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
