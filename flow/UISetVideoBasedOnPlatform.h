#pragma once
// Chooses the clip of a video player for the platform; every platform of this edition plays the
// same clip.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoPlayer.h"

namespace Zephyn {

class UISetVideoBasedOnPlatform : public Engine::Behaviour {
    ZE_OBJECT(UISetVideoBasedOnPlatform, "Zephyn.UISetVideoBasedOnPlatform", Engine::Behaviour)

public:
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    Engine::Ref<Engine::VideoClip> clipPC;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("videoPlayer", videoPlayer);
        v("clipPC", clipPC);
    }

    void Awake() override;
};

}  // namespace Zephyn
