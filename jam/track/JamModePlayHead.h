#pragma once
// The marker that runs round the playback ring over the step being played, red while recording.
// Every note pops it; the ring moves its glide position from dot to dot.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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
    // A note's pop, pushed along direction (the head's place on the ring): double size and the
    // push, both gone within one sixteenth. Nothing while hidden.
    void Ping(const Engine::Vector3& direction);
    // The glide position on the ring, in the ring's UI units.
    void SetPosition(const Engine::Vector2& position) { _position = position; }
    Engine::Vector2 Position() const { return _position; }
    bool IsHidden() const { return _isHidden; }
    Engine::RectTransform* Rectangle() const { return Engine::RectTransform::Of(gameObject()); }
    // The glide position plus the pop's push.
    void Update() override;
    // The pop's push, in the ring's UI units.
    Engine::Vector2 PositionOffset() const { return _positionOffset; }

private:
    Engine::Vector2 _position;
    Engine::Vector2 _positionOffset;
    bool _isHidden = false;
};

}  // namespace Zephyn::JamMode
