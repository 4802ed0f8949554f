#pragma once
// Shows a video's raw image only once playback has settled: the image stays hidden for the first
// ten frames after OnPlay, which hides the first frames of a starting video.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace Zephyn {

class RawVideoRenderer : public Engine::Behaviour {
    ZE_OBJECT(RawVideoRenderer, "Zephyn.RawVideoRenderer", Engine::Behaviour)

public:
    // Hides the image and forgets any start frame.
    void Prepare();
    // Remembers the current frame as the start of playback.
    void OnPlay();
    // The frame number OnPlay saw; -1 when none is pending.
    int VideoReadyFrame() const { return _videoReadyFrame; }

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::RawImage> _rawImage;
    int _videoReadyFrame = -1;
};

}  // namespace Zephyn
