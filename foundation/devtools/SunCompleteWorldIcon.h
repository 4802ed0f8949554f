#pragma once
// Holds the icon image of a completed sun in the world; it has no behaviour of its own.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace Zephyn {

class SunCompleteWorldIcon : public Engine::Behaviour {
    ZE_OBJECT(SunCompleteWorldIcon, "Zephyn.SunCompleteWorldIcon", Engine::Behaviour)

public:
    Engine::Ref<Engine::VectorImage> image;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("image", image);
    }
};

}  // namespace Zephyn
