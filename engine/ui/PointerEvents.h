#pragma once
// What the event system tells the component under the pointer. The topmost graphic under the
// pointer is hit; the nearest component at or above it that answers a kind of event receives it.
// A press is followed by its release on the same receiver wherever the pointer went; a click
// reaches the receiver pressed only when the pointer is released over it again; drags go to the
// receiver pressed once the pointer has moved past the drag threshold.
#include "engine/core/math/Vector2.h"

namespace Engine {

struct PointerEventData {
    // -1 for the mouse, else the finger id.
    int pointerId = -1;
    // Screen pixels from the bottom-left corner.
    Vector2 position;
    // Where the press began (screen pixels).
    Vector2 pressPosition;
    // Movement since the previous event of this press (pixels).
    Vector2 delta;
    // The pointer moved past the drag threshold during this press.
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
