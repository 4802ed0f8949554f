#pragma once
// A behaviour that logs its message when it starts: the smallest thing a content scene can hold
// to show it was loaded and run.
#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {

class LogMessage : public Behaviour {
    ZE_OBJECT(LogMessage, "Engine.LogMessage", Behaviour)

public:
    std::string message;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("message", message);
    }
    void Start() override;
};

}  // namespace Engine
