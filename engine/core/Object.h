#pragma once
// Base of every engine object: scene objects, components and assets. Each object owns a slot in the
// handle table; Ref<T> checks that slot, so a destroyed object reads as null everywhere and freed
// memory is never touched through a handle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace Engine {

class GameObject;
class Transform;

namespace detail {
// Main thread only. Slot 0 is never handed out, so a zero handle is always null.
uint32_t AllocateHandle(uint32_t& serialOut);
void ReleaseHandle(uint32_t slot);
bool HandleIsLive(uint32_t slot, uint32_t serial);
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    using ZeSelfType = Object;
    static TypeInfo& StaticType() {
        static TypeInfo type{"Engine.Object", nullptr};
        return type;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }
    // Dotted type name of the dynamic type.
    const char* GetTypeName() const { return GetType().name; }
    template <class T>
    bool IsA() const {
        return GetType().IsSubclassOf(T::StaticType());
    }

    // The object's name; components report their game object's name.
    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }
    // False once the object has been destroyed (it may still be in memory until the frame ends).
    bool IsAlive() const { return _alive; }
    // "name (Type)", as the game's logs print objects.
    virtual std::string ToString() const;
    // A named part of an asset (a mixer's group or snapshot), which content names as
    // "path#name"; null when the asset has none of that name.
    virtual Object* FindSubAsset(const std::string& name) const {
        (void)name;
        return nullptr;
    }

    // Destroys a game object, component or asset: it reads as dead at once, its disable and destroy
    // hooks run now, and its memory is freed at the end of the frame. Null or dead objects are ignored.
    static void Destroy(Object* object);
    // Destroys after t seconds of scaled time.
    static void Destroy(Object* object, float t);
    // Frees at once; for tests and tools.
    static void DestroyImmediate(Object* object);
    // Moves a game object (or a component's object) to the persistent scene.
    static void DontDestroyOnLoad(Object* object);
    // Components of type T among the loaded scenes' objects (the persistent scene included), in
    // scene and hierarchy order; inactive objects only when asked. Defined in GameObject.h.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    uint32_t handleSlot() const { return _handleSlot; }
    uint32_t handleSerial() const { return _handleSerial; }

protected:
    // Marks the object dead: handles read null from now on. Idempotent.
    void MarkDead();
    // Destroy's work for this kind of object, called on a live object: an asset just dies; game
    // objects and components run their hooks and are freed at the end of the frame.
    virtual void OnDestroyRequested();
    // DestroyImmediate's: as Destroy, then freed before this returns.
    virtual void OnDestroyImmediateRequested();
    // DontDestroyOnLoad's, called on a live object; nothing for objects outside scenes.
    virtual void OnMoveToPersistentScene() {}

private:
    friend class GameObject;
    friend class Component;
    friend class Lifecycle;
    std::string _name;
    int _instanceId;
    uint32_t _handleSlot = 0;
    uint32_t _handleSerial = 0;
    bool _alive = true;
};

// The object as a T, or null. A T that declares its engine type is tested by walking the type chain,
// a few pointer compares; interfaces and types without their own declaration go through dynamic_cast.
template <class T, class From>
T* ObjectCast(From* object) {
    static_assert(std::is_base_of_v<Object, std::remove_cv_t<From>>);
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<From>>) {
        return object;
    } else if constexpr (detail::OwnsTypeInfo<T> && requires { static_cast<T*>(object); }) {
        return object && object->GetType().IsSubclassOf(std::remove_cv_t<T>::StaticType()) ? static_cast<T*>(object)
                                                                                           : nullptr;
    } else {
        return dynamic_cast<T*>(object);
    }
}

}  // namespace Engine
