#pragma once
// Named message handlers of components. C++ has no reflection of methods, so a component that
// wants messages addressed by name (from the native side, say) registers a handler per method
// name; a message to an object then reaches every handler of that name on the object's components.
#include <functional>
#include <string>

namespace Engine {

class Component;

class MessageHandlers {
public:
    using Handler = std::function<void(const std::string& text)>;

    // Main thread. Replaces the owner's earlier handler of that name; dropped when the owner is
    // destroyed. Disabled components still receive messages.
    static void Register(Component* owner, const std::string& methodName, Handler handler);
    static void Unregister(Component* owner, const std::string& methodName);
    static void UnregisterAll(Component* owner);

    // Main thread. Calls methodName on the first active object named objectName among the loaded
    // scenes, on its components in order; a handler that throws is logged and the others still run.
    // Returns how many handlers ran; a missing object or receiver is logged as a warning.
    static int Deliver(const std::string& objectName, const std::string& methodName, const std::string& text);

    static void Clear();
};

}  // namespace Engine
