#pragma once
// Component: anything attached to a game object. Behaviour adds the enabled switch and the
// lifecycle hooks the frame loop calls (see Runtime.h for the order of a frame).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
    ZE_OBJECT(Component, "Engine.Component", Object)

public:
    Component() = default;
    ~Component() override;

    // The owning game object; never null while the component exists.
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    std::string ToString() const override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;

    // Serialised fields; components add theirs and call the base first.
    template <class V>
    void Reflect(V&) {}

    // Lifecycle hooks. Non-behaviour components count as always enabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // True for Behaviour and its kinds; false for plain components (Transform, MeshFilter).
    virtual bool IsBehaviour() const { return false; }
    // The enabled switch; plain components are always enabled.
    virtual bool enabledFlag() const { return true; }
    // Whether Awake has run.
    bool awoken() const { return _awoken; }
    // Whether the component is active and enabled right now (OnEnable ran, OnDisable not since).
    bool isActiveAndEnabled() const { return _enabledState; }

protected:
    void OnDestroyRequested() override;
    void OnMoveToPersistentScene() override;

    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _enabledState = false;
    bool _destroyHookRan = false;
    bool _destroying = false;
};

}  // namespace Engine
