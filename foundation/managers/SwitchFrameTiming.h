#pragma once
// A frame-timing display kept from a console build. Its set-up destroys its own object at once, so
// one placed in a scene removes itself right after it registers; its fields have no effect.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/managers/ManagerSingleton.h"

class SwitchFrameTiming : public ManagerSingleton<SwitchFrameTiming> {
    ZE_OBJECT(SwitchFrameTiming, "SwitchFrameTiming", ManagerSingleton<SwitchFrameTiming>)

public:
    // The text component the display would write to.
    Engine::Ref<Engine::Behaviour> text;
    // Serialised as "auto" (a keyword here).
    bool auto_ = true;
    float threshold = 33.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("text", text);
        v("auto", auto_);
        v("threshold", threshold);
    }

    void Initialize() override;
};
