#pragma once
// The hits on the graphics of every screen-space canvas, front to back. The event system, the
// event triggers and the game's own hit checks all ask at the same few pointer positions many times
// a frame, so the hits are kept per position for the rest of the frame, for as long as nothing they
// were worked out from has changed: the scene's revision (enables, parents, destroys, moves of the
// graphics' transforms, rectangle changes), the screen size, and the plain fields a hit reads
// (raycastTarget, the canvases' sorting and scale, the groups' blocksRaycasts, the masks' padding).
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class RectMask;

class GraphicRaycaster final : public UIRaycaster {
public:
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;

private:
    struct CanvasFields {
        const Canvas* canvas;
        int sortingOrder;
        bool overrideSorting;
        RenderMode renderMode;
        float scaleFactor;
    };
    struct GroupFields {
        const CanvasGroup* group;
        bool blocksRaycasts;
        bool ignoreParentGroups;
    };
    struct MaskFields {
        const RectMask* mask;
        Vector4 padding;
    };
    struct Kept {
        Vector2 position;
        std::vector<RaycastResult> hits;
    };

    bool Holds() const;
    void Gather();
    void Hit(const Vector2& position, std::vector<RaycastResult>& out) const;

    bool _gathered = false;
    int _frame = -1;
    std::uint64_t _revision = 0;
    int _screenWidth = 0, _screenHeight = 0;
    // Drawn graphics of the screen-space canvases, back to front, with raycastTarget as it was.
    std::vector<Graphic*> _draw;
    std::vector<bool> _raycastTargets;
    std::vector<CanvasFields> _canvases;
    std::vector<GroupFields> _groups;
    std::vector<MaskFields> _masks;
    std::vector<Kept> _kept;
};

}  // namespace Engine
