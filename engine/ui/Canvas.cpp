/*
 * Tracks the enabled canvases in one shared list and derives layout, sorting and draw lists from
 * it. OnEnable and OnDisable maintain the list; SortedCanvases filters and orders it, and both
 * ForceUpdateCanvases and DrawList start from that result. DrawList lays out first, because it
 * then culls graphics by their world rectangles. Scale and pixel area come from the topmost
 * canvas, so nested canvases share its values.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/internal/SceneRevision.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/GraphicRaycaster.h"
#include "engine/ui/internal/UiModule.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(Canvas)

namespace {

struct CanvasState {
    // In the order they were enabled: the tie-break between equal sorting orders.
    std::vector<Ref<Canvas>> enabled;
    GraphicRaycaster raycaster;
    // The layout controllers under each root canvas laid out, as of the structure count
    // controllersStructure; the canvases are only compared, never followed.
    std::vector<std::pair<const Canvas*, std::vector<LayoutController*>>> controllers;
    std::uint64_t controllersStructure = 0;
};

// Built on the first call, so static initialisers elsewhere can use it whatever order they run in.
CanvasState& S() {
    static CanvasState s;
    return s;
}

// Runs once, during static initialisation, so the reset hook drops the canvases and cached
// controllers but leaves the raycaster registered.
const bool registered = [] {
    EventSystem::RegisterRaycaster(&S().raycaster);
    Runtime::AddResetHook([] {
        S().enabled.clear();
        S().controllers.clear();
        SceneRevision::BumpStructure();
    });
    return true;
}();

// The lists hold raw pointers, so a change in the structure count discards all of them, not just
// this canvas's. The returned reference lasts only until a later call clears or grows the cache.
std::vector<LayoutController*>& ControllersUnder(const Canvas* canvas) {
    CanvasState& s = S();
    if (s.controllersStructure != SceneRevision::Structure()) {
        s.controllers.clear();
        s.controllersStructure = SceneRevision::Structure();
    }
    for (auto& [c, list] : s.controllers)
        if (c == canvas) return list;
    s.controllers.emplace_back(canvas, canvas->gameObject()->GetComponentsInChildren<LayoutController>());
    return s.controllers.back().second;
}

Canvas* EnabledCanvasOn(GameObject* g) {
    Canvas* c = g ? g->GetComponent<Canvas>() : nullptr;
    return c && c->enabled() ? c : nullptr;
}

}  // namespace

const std::vector<Ref<Canvas>>& EnabledCanvasList() { return S().enabled; }

void StartUiModule() { FrameSteps::Bind(FrameStep::CanvasLayout, &Canvas::ForceUpdateCanvases); }

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (EnabledCanvasOn(g)) return false;
    return true;
}

// Each enabled canvas met on the way up replaces the last, so the topmost wins. With none above,
// the canvas is its own root; the result is never null.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (Canvas* c = EnabledCanvasOn(g)) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return Vector2(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
}

Rect Canvas::pixelRect() const {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) {
        RectTransform* rt = RectTransform::Of(root->gameObject());
        return rt ? Rect(Vector2(0.0f, 0.0f), rt->rect().size()) : Rect();
    }
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::drivesRootRect() const { return enabled() && renderMode != RenderMode::WorldSpace && isRootCanvas(); }

bool Canvas::sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }

// A canvas that does not sort on its own takes the order of the nearest enabled canvas above,
// which may pass the question on. With sortingOrder 5 and no overrideSorting under a root of order
// 2, it returns 2.
int Canvas::renderOrder() const {
    if (sortsOnItsOwn()) return sortingOrder;
    Canvas* up = nullptr;
    for (GameObject* g = gameObject()->parent(); g && !up; g = g->parent()) up = EnabledCanvasOn(g);
    return up ? up->renderOrder() : sortingOrder;
}

// With both anchors at one point the size delta is the whole size, and the scale turns it back
// into pixels. On a 1920x1080 screen at factor 2 the rectangle is 960x540 units, scaled by 2 and
// centred at (960, 540).
void Canvas::DriveRoot(RectTransform& rt) {
    float s = scaleFactor();
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt._anchorMin = Vector2(0.0f, 0.0f);
    rt._anchorMax = Vector2(0.0f, 0.0f);
    rt._pivot = Vector2(0.5f, 0.5f);
    rt._sizeDelta = screen * (1.0f / s);
    rt._anchoredPosition = screen * 0.5f;
    Transform* t = transform();
    Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion::identity) t->SetRotation(Quaternion::identity);
    Vector3 scale(s, s, s);
    if (t->localScale() != scale) t->SetLocalScale(scale);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    auto& list = S().enabled;
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : list) {
        Canvas* c = r.get();
        if (c->isActiveAndEnabled() && c->sortsOnItsOwn()) out.push_back(c);
    }
    // Stable, so equal orders keep the enabling order: A(1), B(0), C(1) come out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
// Depth first, with an object's own graphics before its children's, which gives back-to-front
// order. An inactive object ends its branch.
void Collect(GameObject* g, const Canvas* owner, std::vector<Graphic*>& out) {
    if (!g->IsAlive() || !g->activeInHierarchy()) return;
    // Another canvas with overrideSorting collects its own branch in its own turn; taking it here
    // too would list it twice. The owner is let through, or a nested sorting canvas would stop at
    // itself.
    if (Canvas* c = EnabledCanvasOn(g); c && c != owner && c->overrideSorting) return;
    for (const auto& comp : g->components())
        if (auto* graphic = ObjectCast<Graphic>(comp.get()); graphic && graphic->IsAlive() && graphic->isActiveAndEnabled())
            out.push_back(graphic);
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), owner, out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(gameObject(), this, out); }

std::vector<Graphic*> Canvas::DrawList() {
    ForceUpdateCanvases();
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases()) c->CollectGraphics(out);
    // A graphic wholly outside the masks above it has nothing to draw.
    std::erase_if(out, [](Graphic* g) {
        Rect clip;
        if (!RectMask::ClipRectFor(g->gameObject(), clip)) return false;
        RectTransform* rt = g->rectTransform();
        if (!rt || clip.width <= 0 || clip.height <= 0) return true;
        const Rect bounds = rt->worldRect();
        // Strict comparisons keep a graphic that just touches the clip edge.
        return bounds.xMax() < clip.xMin() || bounds.xMin() > clip.xMax() || bounds.yMax() < clip.yMin() ||
               bounds.yMin() > clip.yMax();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : SortedCanvases()) {
        if (!c->isRootCanvas()) continue;
        // Finding the controllers walks the whole tree; which ones there are changes only with the
        // scene's structure. A copy: a controller may change the structure as it lays out.
        const std::vector<LayoutController*> controllers = ControllersUnder(c);
        // The last found runs first, so an earlier controller sees the sizes that later ones have
        // just set.
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
            // LayoutController is a separate interface, so the enabled check needs a cast; a
            // controller that is not a Behaviour is run regardless.
            auto* b = dynamic_cast<Behaviour*>(*it);
            if (!b || b->isActiveAndEnabled()) (*it)->SetLayout();
        }
        if (RectTransform* rt = RectTransform::Of(c->gameObject())) rt->ApplyLayout();
    }
}

void Canvas::OnEnable() {
    // Any earlier entry is removed first, so a canvas is listed once, and enabling it again puts
    // it last, on top of others with the same order.
    std::erase_if(S().enabled, [this](const Ref<Canvas>& r) { return r.raw() == this || !r; });
    S().enabled.emplace_back(this);
    if (RectTransform* rt = RectTransform::Of(gameObject())) rt->ApplyLayout();
}

void Canvas::OnDisable() {
    std::erase_if(S().enabled, [this](const Ref<Canvas>& r) { return r.raw() == this || !r; });
}

}  // namespace Engine
