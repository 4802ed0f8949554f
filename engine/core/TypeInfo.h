#pragma once
// Run-time type description of engine objects: the dotted type name used in logs, object names and
// content files, the base type for "is a" tests, and the script execution order of behaviours.
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

struct TypeInfo {
    // Full dotted name as the game prints it ("Zephyn.GameHandler", "GameManager").
    const char* name;
    const TypeInfo* base;
    // Update order of behaviours of this type (lower first); set from the game's table.
    int executionOrder = 0;

    bool IsSubclassOf(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // The class name without its namespace ("GameHandler").
    std::string_view ShortName() const {
        std::string_view n(name);
        auto dot = n.rfind('.');
        return dot == std::string_view::npos ? n : n.substr(dot + 1);
    }
};

namespace detail {
// True when T declares its own engine type, so that T::StaticType() describes T itself rather than
// an ancestor; only then can an "is a T" test walk the type chain instead of asking the C++ run time.
template <class T>
concept OwnsTypeInfo = requires { typename T::ZeSelfType; } && std::is_same_v<typename T::ZeSelfType, std::remove_cv_t<T>>;
}  // namespace detail

}  // namespace Engine

// Declares a class's engine type. Use once inside every class derived from Engine::Object:
//   class GameHandler : public StateMachineBase { ZE_OBJECT(GameHandler, "Zephyn.GameHandler", StateMachineBase) ... };
#define ZE_OBJECT(Class, DottedName, Base)                                                   \
public:                                                                                      \
    using BaseType = Base;                                                                   \
    using ZeSelfType = Class;                                                                \
    static ::Engine::TypeInfo& StaticType() {                                                \
        static ::Engine::TypeInfo type{DottedName, &Base::StaticType()};                     \
        return type;                                                                         \
    }                                                                                        \
    const ::Engine::TypeInfo& GetType() const override { return StaticType(); }              \
                                                                                             \
private:
