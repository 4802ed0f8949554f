/*
 * Turns numbers and pointer positions into a limited slider value and shows it by moving anchors.
 * A pointer position becomes a fraction of the track and then goes through the same setter as a
 * value set from code. Enabling and layout passes only redraw the stored value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(Slider)

float Slider::ClampValue(float v) const {
    // Limits given in reverse still make a valid range: minValue 10 and maxValue 0 clamp to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN never equals itself, so a stored NaN would make Set see a change on every call.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (clamped == _value) return;
    // Stored and drawn before the event, so a handler that reads or sets the slider works from the
    // new value.
    _value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    if (!IsInteractable()) return;
    RectTransform* area = nullptr;
    for (RectTransform* moved : {handleRect.get(), fillRect.get()})
        if (!area && moved) area = moved->parentRectTransform();
    if (!area) area = RectTransform::Of(this);
    if (!area) return;
    const Rect r = area->worldRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float size = vertical ? r.height : r.width;
    // Written as a negation so that a NaN size is turned away along with zero, before the
    // division.
    if (!(size > 0.0f)) return;
    float n = vertical ? (screenPoint.y - r.y) / size : (screenPoint.x - r.x) / size;
    // With RightToLeft, a pointer a quarter of the way from the left gives 0.75, which is 6 in a
    // range of 0..8.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    auto on = [&](Vector2 v, float f) {
        (axis == 0 ? v.x : v.y) = f;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn(0.0f, 0.0f), mx(1.0f, 1.0f);
        // A reversed fill grows from the far edge: n = 0.25 spans the anchors 0.75 to 1.
        if (reverse) mn = on(mn, 1.0f - n);
        else mx = on(mx, n);
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1.0f - n : n;
        // Both anchors meet at one point along the axis, while the other axis stays stretched from
        // 0 to 1.
        handle->SetAnchorMin(on(Vector2(0.0f, 0.0f), at));
        handle->SetAnchorMax(on(Vector2(1.0f, 1.0f), at));
    }
}

}  // namespace Engine
