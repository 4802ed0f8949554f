#pragma once
// LayoutElement: what an object asks of the layout groups above it. With ignoreLayout set the
// object keeps its own place and size: layout groups leave it out, and it takes no room in them.
#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;

class LayoutElement : public Behaviour {
    ZE_OBJECT(LayoutElement, "Engine.LayoutElement", Behaviour)

public:
    bool ignoreLayout = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("ignoreLayout", ignoreLayout);
    }

    // Whether layout groups leave the object out: it carries an enabled layout element with
    // ignoreLayout set. False for null.
    static bool IgnoresLayout(const GameObject* object);
};

}  // namespace Engine
