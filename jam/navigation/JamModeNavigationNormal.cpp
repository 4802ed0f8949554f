/*
 * Binds the touch buttons to the jam handler and shows the recording state on the record button.
 * Init has to run first, since it stores the handler and binds the releases; without a handler the
 * taps change no recording. A tap on record only asks the handler to switch, and the button's look
 * changes separately in SetRecordButtonIsRecording.
 */
#include "jam/navigation/JamModeNavigationNormal.h"

#include <array>
#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeHandler.h"
#include "jam/RecorderRecording.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeNavigationNormal)

namespace {

// An empty or failing caption becomes empty text, and a failure is also logged, so one bad entry
// does not stop the set-up.
std::string Localised(const LocalizedString& text) {
    if (text.IsEmpty()) return "";
    try {
        return text.GetLocalizedString();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("jam navigation caption: ") + e.what());
        return "";
    }
}

}  // namespace

void JamModeNavigationNormal::Init(JamModeHandler* jamModeHandler) {
    JamModeNavigationBase::Init(jamModeHandler);
    // Captured in place of a bare this, so a release that comes when the navigation is gone does
    // nothing.
    Ref<JamModeNavigationNormal> self(this);
    if (UI::ZephynUIButton* record = recordButton.get()) {
        record->onTapUp = [self] { if (JamModeNavigationNormal* n = self.get()) n->OnTapRecord(); };
        record->SetButtonText(Localised(localizedRecord));
    }
    if (UI::ZephynUIButton* clear = clearButton.get()) {
        clear->onTapUp = [self] { if (JamModeNavigationNormal* n = self.get()) n->OnTapClear(); };
        clear->SetButtonText(Localised(localizedClear));
    }
}

void JamModeNavigationNormal::SetRecordButtonIsRecording(bool state) {
    UI::ZephynUIButton* record = recordButton.get();
    if (record) {
        record->SetButtonText(Localised(state ? localizedRecording : localizedRecord));
        record->SetTextColor(state ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    if (Image* image = recordButtonImage.get()) image->color = state ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The image takes its colour even without a button; only the bounce needs the button's
    // transform.
    if (!record) return;
    Ref<Transform> target(record->transform());
    const Vector3 from(1.25f, 1.25f, 1.25f);
    const Vector3 to(1.0f, 1.0f, 1.0f);
    if (!Ticker::Instance()) {
        // Without a scheduler nothing would bring the scale down again, so the button goes
        // straight to its normal size.
        target->SetLocalScale(to);
        return;
    }
    Ticker::Tween(0.5f, &Easing::SineEaseOut, [target, from, to](float t) {
        // Shrinks from a quarter over normal size: an eased t of 0.5 gives a scale of 1.125.
        if (Transform* tr = target.get()) tr->SetLocalScale(Vector3::LerpUnclamped(from, to, t));
    });
}

void JamModeNavigationNormal::OnTapRecord() {
    if (JamModeHandler* handler = _jamModeHandler.get()) handler->SetIsRecording(!handler->IsRecording());
}

void JamModeNavigationNormal::OnTapClear() {
    if (JamModeHandler* handler = _jamModeHandler.get())
        if (Recorder::Recording* recording = handler->CurrentRecording().get()) recording->ClearEvents();
}

void JamModeNavigationNormal::OnTapSave() {
    SetSaveButtonActive(false);
    if (JamModeHandler* handler = _jamModeHandler.get()) handler->SaveAndContinue();
}

Rect JamModeNavigationNormal::GetScreenPositionFromRect(const RectTransform* rt, const Camera* camera) {
    // A missing rectangle or camera gives an empty Rect.
    if (!rt || !camera) return Rect();
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    for (Vector3& corner : corners) corner = camera->WorldToScreenPoint(corner);
    // Corners run bottom left, top left, top right, bottom right. Screen corners (100, 50), (100,
    // 250), (400, 250) and (400, 50) give x 100, y 250, width 300 and height 200, so y is the top
    // edge.
    return Rect(corners[1].x, corners[1].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
}

}  // namespace Zephyn::JamMode
