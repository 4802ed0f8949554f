/*
 * Keeps the safe area panel clear of a display notch, reapplied every frame, and reports the
 * group's rectangle size. Awake caches the rectangle that GetScreenDimensions reads, so the size
 * is zero before it.
 */
#include "jam/JamModeInterfaceGroup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "jam/JamModeObjectInfo.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/navigation/JamModeNavigationBase.h"
#include "jam/track/JamModePlaybackTrack.h"
#include "jam/track/JamModeRecorderInterface.h"
#include "ui/UIHandler.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInterfaceGroup)

void JamModeInterfaceGroup::Awake() { _rectTransform = GetComponent<RectTransform>(); }

Vector2 JamModeInterfaceGroup::GetScreenDimensions() const {
    const RectTransform* rect = _rectTransform.get();
    if (!rect) return Vector2::zero;
    const Rect r = rect->rect();
    return {r.width, r.height};
}

void JamModeInterfaceGroup::Update() {
    RectTransform* panel = safeAreaPanel.get();
    if (!panel) return;
    if (UI::UIHandler::HasNotch()) {
        // With a centred pivot, an offset of 55 makes the panel 55 shorter and moves it down 27.5:
        // the top edge drops by 55, the bottom edge stays.
        panel->SetAnchoredPosition(Vector2(0.0f, -0.5f * _notchOffset));
        panel->SetSizeDelta(Vector2(0.0f, -_notchOffset));
    } else {
        panel->SetAnchoredPosition(Vector2::zero);
        panel->SetSizeDelta(Vector2::zero);
    }
}

}  // namespace Zephyn::JamMode
