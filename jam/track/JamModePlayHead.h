#pragma once
// The marker that runs round the playback ring over the step being played, red while recording.
// Its run and its pops on each live note come with the playback ring.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Zephyn::JamMode {

class JamModePlayHead : public Engine::Behaviour {
    ZE_OBJECT(JamModePlayHead, "Zephyn.JamMode.JamModePlayHead", Engine::Behaviour)

public:
    // Authored; may be null.
    Engine::Ref<Engine::Image> image;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("image", image);
    }

    // Dark red (0.75, 0, 0) while recording, black otherwise.
    void SetRecording(bool state);
    // Full size.
    void Show();
    // Scaled to nothing.
    void Hide();
    bool IsHidden() const { return _isHidden; }

private:
    bool _isHidden = false;
};

}  // namespace Zephyn::JamMode
