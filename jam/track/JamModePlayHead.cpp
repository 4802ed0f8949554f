#include "jam/track/JamModePlayHead.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModePlayHead)

void JamModePlayHead::SetRecording(bool state) {
    if (Image* i = image.get()) i->color = state ? Color(0.75f, 0.0f, 0.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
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
