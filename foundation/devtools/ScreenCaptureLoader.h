#pragma once
// Brings the screen-capture rig (an authored template with the movie-capture set-up) into a scene
// that is being filmed: it is instantiated asynchronously under this object when this starts.
#include "engine/content/AssetRef.h"
#include "engine/content/AsyncInstantiate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

class ScreenCaptureLoader : public Engine::Behaviour {
    ZE_OBJECT(ScreenCaptureLoader, "Zephyn.ScreenCaptureLoader", Engine::Behaviour)

public:
    // Authored template path; nothing is loaded when empty.
    Engine::AssetRef<Engine::GameObject> screenCapture;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("screenCapture", screenCapture);
    }

    // The pending or finished instantiation; invalid before Start or without a template.
    const Engine::InstantiateHandle& handle() const { return _handle; }

    void Start() override;

private:
    Engine::InstantiateHandle _handle;
};

}  // namespace Zephyn
