#pragma once
// The grip marker on a push-able cube, shown until the first push attempt.
#include "engine/core/Behaviour.h"

namespace Zephyn {

class PushGripBox : public Engine::Behaviour {
    ZE_OBJECT(PushGripBox, "Zephyn.PushGripBox", Engine::Behaviour)

public:
    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
    }

    void Show();
    void Hide();
};

}  // namespace Zephyn
