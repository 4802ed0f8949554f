#include "jam/track/JamModePlaybackTrack.h"

#include "engine/content/TypeRegistry.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeHandler.h"
#include "jam/track/JamModePlayHead.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModePlaybackTrack)

void JamModePlaybackTrack::Init(JamModeHandler* jamModeHandler, JamModeObjectBase*) {
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    _jamModeHandler = jamModeHandler;
}

void JamModePlaybackTrack::Show() {
    _hidden = false;
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    _isReadyToShow = true;
}

void JamModePlaybackTrack::Hide() {
    if (JamModePlayHead* head = playHeadCursor.get()) head->Hide();
    _hidden = true;
    if (Transform* holder = dotsHolder.get()) {
        const Vector3 from = holder->localScale();
        Ref<Transform> ring(holder);
        Heddlow::Utilities::Ticker::Tween(0.5f, &Heddlow::Utilities::Easing::CircEaseIn, [ring, from](float t) {
            if (Transform* r = ring.get()) r->SetLocalScale(Vector3::Lerp(from, Vector3::zero, t));
        });
    }
}

void JamModePlaybackTrack::Disable() {}

void JamModePlaybackTrack::SetIsRecording(bool state) {
    if (JamModePlayHead* head = playHeadCursor.get()) head->SetRecording(state);
}

}  // namespace Zephyn::JamMode
