#pragma once
// A behaviour that logs its message when it starts, and its quitMessage (when set) as the game
// quits: the smallest thing a content scene can hold to show it was loaded and run, and that the
// quit hooks ran.
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {

class LogMessage : public Behaviour {
    ZE_OBJECT(LogMessage, "Engine.LogMessage", Behaviour)

public:
    std::string message;
    std::string quitMessage;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("message", message);
        v("quitMessage", quitMessage);
    }
    void Start() override;
    void OnApplicationQuit() override;
};

}  // namespace Engine
