#pragma once
// Ref<T>: the checked handle every stored reference to an engine object goes through. It reads as
// null once the object is destroyed; operator-> on a dead handle throws MissingReferenceException
// (and on a never-set one NullReferenceException), which the frame loop, the scheduler and events
// catch and log.
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace Engine {

namespace detail {
template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    } else {
        // Interfaces: the dynamic type derives from Object.
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        _ptr = other.raw();
        _slot = other.slot();
        _serial = other.serial();
    }

    // The object, or null when it was never set or has been destroyed.
    T* get() const { return (_ptr && detail::HandleIsLive(_slot, _serial)) ? _ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Whether the handle was set to an object that has since been destroyed.
    bool IsDestroyed() const { return _ptr && !detail::HandleIsLive(_slot, _serial); }
    // The remembered pointer, without the liveness check: for identity comparisons only.
    T* raw() const { return _ptr; }
    uint32_t slot() const { return _slot; }
    uint32_t serial() const { return _serial; }
    void Reset() { _ptr = nullptr, _slot = 0, _serial = 0; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    template <class U>
    bool operator==(U* other) const {
        return get() == other;
    }

private:
    void Assign(T* p) {
        if (!p) return;
        Object* o = detail::AsObject(p);
        if (!o) return;
        _ptr = p;
        _slot = o->handleSlot();
        _serial = o->handleSerial();
    }
    T* Checked() const {
        if (T* p = get()) return p;
        if (_ptr) throw MissingReferenceException();
        throw NullReferenceException();
    }

    T* _ptr = nullptr;
    uint32_t _slot = 0;
    uint32_t _serial = 0;
};

// A plain pointer read through the liveness check: null for destroyed objects.
template <class T>
T* Live(T* p) {
    if (!p) return nullptr;
    Object* o = detail::AsObject(p);
    return (o && o->IsAlive()) ? p : nullptr;
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.raw()); }
};
