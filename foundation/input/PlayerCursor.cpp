/*
 * Drives the pointer image from the cross-platform input table: each frame it hides the system
 * pointer, places the image and shows the press marker. Press and release edges start tweens on
 * one shared tracker, whose callbacks set the scale. Controller mode hides the image and skips the
 * rest of the frame's work.
 */
#include "foundation/input/PlayerCursor.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInput.h"
#include "foundation/utilities/Easing.h"

using namespace Engine;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace Zephyn {
namespace {

constexpr float kReleaseSeconds = 0.25f;
constexpr float kPressSeconds = 0.5f;

Ref<PlayerCursor>& InstanceRef() {
    static Ref<PlayerCursor> instance;
    return instance;
}

}  // namespace

PlayerCursor* PlayerCursor::Instance() { return InstanceRef().get(); }

Ticker::Tracker& PlayerCursor::CursorSizeTick() {
    if (!_cursorSizeTick) _cursorSizeTick.emplace("PlayerCursor size");
    return *_cursorSizeTick;
}

void PlayerCursor::SetScale(float scale) {
    if (RectTransform* rect = cursorRect.get()) rect->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

void PlayerCursor::UpdateCursorNormal(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    // The scale falls as f rises: f = 0.5 gives 1.725 + 0.5 * (1.5 - 1.725) = 1.6125.
    SetScale(kPressedScale + f * (kRestScale - kPressedScale));
}

void PlayerCursor::UpdateCursorLarger(float) { SetScale(kPressedScale); }

// A later cursor simply takes over the slot.
void PlayerCursor::Awake() { InstanceRef() = Ref<PlayerCursor>(this); }

void PlayerCursor::Start() {
    // The first tween settles the image from the pressed to the resting scale.
    CursorSizeTick().Tween(kReleaseSeconds, &Easing::CircEaseOut, [this](float f) { UpdateCursorNormal(f); });
    if (GameManager::IsHandheldPlatform()) gameObject()->SetActive(false);
}

void PlayerCursor::Update() {
    Cursor::SetVisible(false);
    const bool controller = GameManager::InControllerMode();
    if (RectTransform* rect = cursorRect.get()) rect->gameObject()->SetActive(!controller);
    if (controller) return;

    const Vector3 pointer = XPlatInput::MousePosition();
    if (RectTransform* rect = cursorRect.get()) rect->SetAnchoredPosition(Vector2(pointer.x, pointer.y));
    if (GameObject* marker = mouseDownObject.get()) marker->SetActive(XPlatInput::GetMouseButton(0));

    if (XPlatInput::GetMouseButtonDown(0)) {
        // Ends a release tween that is still running, so that its callback no longer writes the
        // scale against the new one.
        CursorSizeTick().Stop();
        CursorSizeTick().Tween(kPressSeconds, &Easing::ElasticEaseOut, [this](float f) { UpdateCursorLarger(f); });
    }
    if (XPlatInput::GetMouseButtonUp(0)) {
        CursorSizeTick().Stop();
        CursorSizeTick().Tween(kReleaseSeconds, &Easing::CircEaseOut, [this](float f) { UpdateCursorNormal(f); });
    }
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::PlayerCursor)
