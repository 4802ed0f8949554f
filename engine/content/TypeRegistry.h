#pragma once
// Types by their dotted name, for content loading and cloning. Each class that content names, or
// that Instantiate copies, is registered once in its .cpp: ZE_REGISTER(Zephyn::GameHandler)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace Engine {

struct TypeEntry {
    const TypeInfo* type = nullptr;
    // Null for abstract types.
    std::unique_ptr<Object> (*create)() = nullptr;
    void (*read)(Object*, JsonFieldReader&) = nullptr;
    void (*copy)(Object* dst, const Object* src, CloneContext&) = nullptr;
    bool isComponent = false;
};

class TypeRegistry {
public:
    static void Register(const TypeEntry& entry);
    static const TypeEntry* Find(std::string_view dottedName);
    static const TypeEntry* Find(const TypeInfo& type);
    // Sets the execution order of a registered type by name; false when the name is unknown.
    static bool SetExecutionOrder(std::string_view dottedName, int order);
};

template <class T>
struct TypeRegistrar {
    TypeRegistrar() {
        TypeEntry e;
        e.type = &T::StaticType();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            e.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
        e.read = [](Object* o, JsonFieldReader& r) { static_cast<T*>(o)->Reflect(r); };
        e.copy = [](Object* dst, const Object* src, CloneContext& ctx) {
            T* d = static_cast<T*>(dst);
            const T* s = static_cast<const T*>(src);
            CopyVisitor v(reinterpret_cast<const char*>(s) - reinterpret_cast<const char*>(d), ctx);
            d->Reflect(v);
        };
        e.isComponent = std::is_base_of_v<Component, T>;
        TypeRegistry::Register(e);
    }
};

}  // namespace Engine

#define ZE_CONCAT_INNER(a, b) a##b
#define ZE_CONCAT(a, b) ZE_CONCAT_INNER(a, b)
#define ZE_REGISTER(...) \
    static const ::Engine::TypeRegistrar<__VA_ARGS__> ZE_CONCAT(zeTypeRegistrar_, __COUNTER__){};
