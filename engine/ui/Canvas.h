#pragma once
// Canvas: the root of a tree of UI rectangles. A root overlay canvas covers the screen: its
// rectangle is the screen size divided by the scale factor (from a CanvasScaler on the same
// object) and its world space is screen pixels, origin bottom-left. The layout of every canvas is
// brought up to date once per frame before drawing, or on demand with ForceUpdateCanvases.
//
// Graphics draw and take hits in canvas order (sortingOrder, then the order the canvases were
// enabled), and within a canvas in hierarchy order: parents before children, later siblings on
// top. A nested canvas with overrideSorting forms a canvas of its own with its own sortingOrder;
// without it, its graphics belong to the canvas above.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    ZE_OBJECT(Canvas, "Engine.Canvas", Behaviour)

public:
    // Screen-space camera canvases are laid out and hit like overlays; world-space canvases keep
    // their authored rectangle and take no screen hits.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // A nested canvas sorts by its own sortingOrder when set.
    bool overrideSorting = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
    }

    // No canvas above this one (active, enabled).
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The root canvas's scaler factor (1 without a scaler).
    float scaleFactor() const;
    // Size of the root rectangle in canvas units (screen pixels / scaleFactor).
    Vector2 canvasSize() const;
    // The screen area the root canvas covers, in pixels (the whole screen for screen-space canvases).
    Rect pixelRect() const;
    // Whether this canvas's rectangle follows the screen (a root screen-space canvas).
    bool drivesRootRect() const;
    // The sorting order this canvas's graphics draw with.
    int renderOrder() const;

    // Lays out every enabled canvas now.
    static void ForceUpdateCanvases();
    // Enabled canvases that sort on their own (roots and override-sorting nested canvases), in
    // draw order, back to front.
    static std::vector<Canvas*> SortedCanvases();
    // Graphics this canvas draws (active, enabled), back to front; nested sorting canvases excluded.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // Every drawn graphic of every canvas, back to front, less those wholly outside the masks above
    // them: what a renderer draws (clipping the rest to RectMask::ClipRectFor).
    static std::vector<Graphic*> DrawList();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    void DriveRoot(RectTransform& rt);
    bool sortsOnItsOwn() const;
};

}  // namespace Engine
