#pragma once
// The UI event system's raycast: which UI hit targets lie under a screen point, front to back.
// Hit targets come from raycasters; the UI layer registers one for the graphics of all screen-space
// canvases (topmost canvas by sorting order first, then later siblings before earlier ones, then
// children before parents), so a raycast finds nothing only where no graphic takes hits.
// The event system enabled last also delivers the pointer (the first finger, else the left mouse
// button) to the controls under it once per frame (PointerEvents.h).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    // Larger is in front; results are ordered by depth, highest first, then as the raycaster gave them.
    int depth = 0;
    float distance = 0.0f;
};

// A source of hit targets (a canvas's graphics).
class UIRaycaster {
public:
    virtual ~UIRaycaster() = default;
    // Appends the targets under the pointer, in the raycaster's own front-to-back order.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
};

class EventSystem : public Behaviour {
    ZE_OBJECT(EventSystem, "Engine.EventSystem", Behaviour)

public:
    // The event system enabled most recently; null when none is enabled.
    static EventSystem* current();

    // Fills results (cleared first) with every hit target under the pointer, front to back.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results);
    // The same for a screen point (pixels, bottom-left).
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);

    // Raycasters are kept in registration order; they unregister before they go away.
    static void RegisterRaycaster(UIRaycaster* raycaster);
    static void UnregisterRaycaster(UIRaycaster* raycaster);

    // Pixels the pointer must move from where it was pressed before a drag begins.
    float pixelDragThreshold = 10.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("pixelDragThreshold", pixelDragThreshold);
    }

    // The object pressed and not yet released, or null.
    GameObject* pressedObject() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(const PointerEventData& pointer);
    void Move(const PointerEventData& pointer);
    void Release(const PointerEventData& pointer);
    void CancelPress();

    bool _pressing = false;
    int _pointerId = -1;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
    bool _dragging = false;
    Ref<GameObject> _pressedHit;
    Ref<Behaviour> _downReceiver, _upReceiver, _clickReceiver, _dragReceiver;
};

}  // namespace Engine
