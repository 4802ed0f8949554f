#pragma once
// Lazily made global objects of the service layer, and the manager that keeps them (and a few
// scene objects) alive until it releases them all.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace VexorSDK {

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

class GlobalObjectManager {
public:
    static void Retain(IGlobalObject* object);
    static void Retain(Engine::GameObject* object);
    // Releases every retained global object, destroys every retained scene object, empties both.
    static void Release();
    static size_t RetainedCount();
};

// The object is made on the first Instance() and lives until Release() forgets it.
template <class T>
class GlobalObject : public IGlobalObject {
public:
    static T& Instance() {
        if (!Slot()) {
            Slot() = std::make_unique<T>();
            Slot()->Init();
            GlobalObjectManager::Retain(Slot().get());
        }
        return *Slot();
    }
    static bool Exists() { return static_cast<bool>(Slot()); }

    virtual void Init() {}
    void Active() override {}
    // Deletes this object: the next Instance() makes a new one.
    void Release() override { Forget(); }
    static void Forget() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace VexorSDK
