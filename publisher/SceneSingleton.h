#pragma once
// Base of the publisher's scene singletons (the channel setting, the toast). The instance is the
// first one found in the loaded scenes; when a scene has none, the error "<Type>is nothing" is
// logged and a bare one is made on a new object of that name, so callers always get an instance.
// A second component of the same type destroys itself (the component only, not its object).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <class T>
class SceneSingleton : public Engine::Behaviour {
    ZE_OBJECT(SceneSingleton, "SceneSingleton", Engine::Behaviour)

public:
    // Never null; main thread.
    static T* Instance() {
        if (T* live = instance.get()) return live;
        if (T* found = Engine::Object::FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        const std::string typeName(T::StaticType().ShortName());
        Engine::Debug::LogError(typeName + "is nothing");
        Engine::GameObject* go = Engine::GameObject::Create(typeName);
        T* made = go->AddComponent<T>();
        instance = made;
        return made;
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance.get()) instance = self;
        else if (instance.get() != self) Engine::Object::Destroy(this);
    }

protected:
    static inline Engine::Ref<T> instance;
};
