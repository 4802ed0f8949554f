#pragma once
// Slider: a value between minValue and maxValue (whole numbers optional) shown by a fill and a
// handle. onValueChanged fires with the new value only when the value changes.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

class Slider : public Selectable, public LayoutController, public IPointerDownHandler, public IDragHandler {
    ZE_OBJECT(Slider, "Engine.Slider", Selectable)

public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Read at every set and layout pass; a value outside a changed range is clamped at the next
    // SetValue.
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    // Anchored at the value.
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value", _value);
    }

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 along the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // A press or drag sets the value under the pointer, along the area the handle (else the fill,
    // else the slider) moves in; notifies like SetValue.
    void OnPointerDown(const PointerEventData& eventData) override { SetFromPointer(eventData.position); }
    void OnDrag(const PointerEventData& eventData) override { SetFromPointer(eventData.position); }

    void SetLayout() override { UpdateVisuals(); }
    void OnEnable() override { UpdateVisuals(); }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screenPoint);
    float _value = 0.0f;
};

}  // namespace Engine
