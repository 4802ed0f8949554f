#pragma once
// The UI event system's raycast: which UI hit targets lie under a screen point, front to back.
// Hit targets come from raycasters; the UI layer registers one for the graphics of all screen-space
// canvases (topmost canvas by sorting order first, then later siblings before earlier ones, then
// children before parents), so a raycast finds nothing only where no graphic takes hits.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    // Screen pixels from the bottom-left corner.
    Vector2 position;
};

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

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
