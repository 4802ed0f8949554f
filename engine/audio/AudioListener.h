#pragma once
// AudioListener: where spatial sounds are heard from. One is active at a time: the first enabled
// one; a second enabled listener that stays past the frame it came in is reported once.
#include "engine/core/Behaviour.h"

namespace Engine {

class AudioListener : public Behaviour {
    ZE_OBJECT(AudioListener, "Engine.AudioListener", Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Engine
