#pragma once
// Base of the managers that exist once for the whole run. A manager is either placed in a scene or,
// when none has registered yet, created on first read of Instance() on a fresh object named
// "(singleton) " plus the manager's full type name. The first instance survives scene loads and is
// initialised once; a later instance of the same type switches its object off and destroys itself.
// A destroyed instance counts as absent, so the next read creates a new one.
//
// Subclasses put their set-up in Initialize(); one that overrides Awake must call the base first.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Text.h"

template <class T>
class ManagerSingleton : public Engine::Behaviour {
    ZE_OBJECT(ManagerSingleton, "ManagerSingleton", Engine::Behaviour)

public:
    static constexpr const char* SingletonPrefix = "(singleton)";

    // The registered instance; creates one when none is live. Adding the component runs its
    // registration and Initialize (and OnEnable) before this returns. Null only for a manager that
    // destroys itself while it initialises.
    static T* Instance() {
        if (T* live = instance.get()) return live;
        Engine::GameObject* go =
            Engine::GameObject::Create(Engine::Format("{0} {1}", SingletonPrefix, T::StaticType().name));
        go->AddComponent<T>();
        return instance.get();
    }
    // Registers v: the first live instance becomes the registered one and survives scene loads; a
    // different instance while one is live has its object switched off and its component destroyed.
    static void SetInstance(T* value) {
        if (!value) return;
        T* live = instance.get();
        if (!live) {
            instance = value;
            Engine::Object::DontDestroyOnLoad(value->gameObject());
        } else if (live != value) {
            value->gameObject()->SetActive(false);
            Engine::Object::Destroy(value);
        }
    }
    // The registered instance, or null; never creates one.
    static T* UnsafeInstance() { return instance.get(); }
    // An existing T among the loaded scenes' objects, inactive ones included.
    static T* FindSingletonInScene() { return Engine::Object::FindObjectOfType<T>(true); }
    static bool IsAutoCreatedSingleton(std::string_view name) { return name.starts_with(SingletonPrefix); }
    // Runs Initialize on obj when it has not been initialised, without marking it.
    static void MaybeInitialize(ManagerSingleton* obj) {
        if (obj && !obj->initialized) obj->Initialize();
    }

    // The manager's own set-up, run once when it becomes the registered instance.
    virtual void Initialize() {}

    bool Disposed() const { return _disposed; }
    void SetDisposed(bool disposed) { _disposed = disposed; }

    // Registration. The instance is set before Initialize runs, so a read of Instance() from inside
    // Initialize answers this object instead of creating another.
    void Awake() override {
        const bool hadInstance = instance.get() != nullptr;
        SetInstance(static_cast<T*>(this));
        if (!hadInstance) {
            Initialize();
            initialized = true;
        }
    }
    void OnDestroy() override { _disposed = true; }

protected:
    bool initialized = false;

private:
    bool _disposed = false;
    static inline Engine::Ref<T> instance;
};
