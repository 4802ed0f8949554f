/*
 * Keeps the head's glide position and its pop's push apart and adds them on each Update, so a note
 * can pop the head while the ring goes on moving it. Showing, hiding and popping all work through
 * the local scale.
 */
#include "jam/track/JamModePlayHead.h"

#include "engine/content/TypeRegistry.h"
#include "audio/Metronome.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Ticker.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModePlayHead)

void JamModePlayHead::SetRecording(bool state) {
    if (Image* i = image.get()) i->color = state ? Color(0.75f, 0.0f, 0.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void JamModePlayHead::Ping(const Vector3& direction) {
    // The pop writes the scale, which would bring a hidden head back into view.
    if (_isHidden) return;
    const Vector2 push(direction.x, direction.y);
    const auto* clock = Zephyn::AudioSystem::Metronome::Instance();
    const float length = clock ? float(clock->GetLength(Zephyn::AudioSystem::Metronome::TickRate::Sub16)) : 0.0f;
    Ref<JamModePlayHead> self(this);
    // Halfway through, at t = 0.5, the scale is 1.5 and half the push is left.
    auto apply = [self, push](float t) {
        JamModePlayHead* head = self.get();
        if (!head) return;
        head->_positionOffset = Vector2::LerpUnclamped(push, Vector2::zero, t);
        head->transform()->SetLocalScale(Vector3::LerpUnclamped(Vector3(2.0f, 2.0f, 2.0f), Vector3::one, t));
    };
    // Puts the head at full pop at once; without a ticker or a sixteenth's length, apply(1) then
    // settles it straight away.
    apply(0.0f);
    if (Heddlow::Utilities::Ticker::Instance() && length > 0.0f)
        Heddlow::Utilities::Ticker::Tween(length, apply);
    else
        apply(1.0f);
}

void JamModePlayHead::Update() {
    if (RectTransform* rect = Rectangle()) rect->SetAnchoredPosition(_position + _positionOffset);
}

void JamModePlayHead::Show() {
    _isHidden = false;
    transform()->SetLocalScale(Vector3::one);
}

void JamModePlayHead::Hide() {
    _isHidden = true;
    transform()->SetLocalScale(Vector3::zero);
}

}  // namespace Zephyn::JamMode
