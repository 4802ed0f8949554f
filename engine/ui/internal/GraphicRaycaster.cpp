#include "engine/ui/internal/GraphicRaycaster.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/internal/SceneRevision.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiModule.h"
#include "engine/ui/RectMask.h"

namespace Engine {

namespace {
// A handful of pointer positions a frame: the fingers, the mouse and a test's probes.
constexpr size_t kKeptPositions = 8;

// Bit for bit: the vectors' own == lets nearby values pass.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
bool Same(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

bool GraphicRaycaster::Holds() const {
    // The revision comes first: while it stands nothing kept here has been destroyed.
    if (!_gathered || _revision != SceneRevision::Current() || _frame != Time::frameCount() ||
        _screenWidth != Screen::width() || _screenHeight != Screen::height())
        return false;
    for (size_t i = 0; i < _draw.size(); ++i)
        if (_draw[i]->raycastTarget != _raycastTargets[i]) return false;
    for (const CanvasFields& c : _canvases)
        if (c.canvas->sortingOrder != c.sortingOrder || c.canvas->overrideSorting != c.overrideSorting ||
            c.canvas->renderMode != c.renderMode || c.canvas->scaleFactor() != c.scaleFactor)
            return false;
    for (const GroupFields& g : _groups)
        if (g.group->blocksRaycasts != g.blocksRaycasts || g.group->ignoreParentGroups != g.ignoreParentGroups)
            return false;
    for (const MaskFields& m : _masks)
        if (!Same(m.mask->padding, m.padding)) return false;
    return true;
}

void GraphicRaycaster::Gather() {
    _draw.clear();
    _raycastTargets.clear();
    _canvases.clear();
    _groups.clear();
    _masks.clear();
    for (Canvas* c : Canvas::SortedCanvases())
        if (c->renderMode != RenderMode::WorldSpace) c->CollectGraphics(_draw);
    for (const Graphic* g : _draw) _raycastTargets.push_back(g->raycastTarget);
    for (const Ref<Canvas>& r : EnabledCanvasList())
        if (const Canvas* c = r.get())
            _canvases.push_back({c, c->sortingOrder, c->overrideSorting, c->renderMode, c->scaleFactor()});
    // The groups and masks a hit can consult: those on the graphics and above them.
    std::unordered_set<const GameObject*> seen;
    for (const Graphic* g : _draw)
        for (const GameObject* o = g->gameObject(); o && seen.insert(o).second; o = o->parent())
            for (const auto& comp : o->components()) {
                if (!comp->IsAlive()) continue;
                if (const auto* group = ObjectCast<CanvasGroup>(comp.get()))
                    _groups.push_back({group, group->blocksRaycasts, group->ignoreParentGroups});
                else if (const auto* mask = ObjectCast<RectMask>(comp.get()))
                    _masks.push_back({mask, mask->padding});
            }
}

void GraphicRaycaster::Hit(const Vector2& position, std::vector<RaycastResult>& out) const {
    // Depth is the position in the draw list, so graphics drawn later come first.
    for (int i = static_cast<int>(_draw.size()) - 1; i >= 0; --i) {
        Graphic* g = _draw[static_cast<size_t>(i)];
        // Watched before it is read: from here on a move of the graphic or of anything above it
        // drops what is kept.
        g->transform()->WatchPose();
        if (!g->Raycast(position)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.depth = i;
        out.push_back(r);
    }
}

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    if (!Holds()) {
        _gathered = false;
        _kept.clear();
    }
    for (const Kept& k : _kept)
        if (Same(k.position, pointer.position)) {
            results.insert(results.end(), k.hits.begin(), k.hits.end());
            return;
        }
    const std::uint64_t before = SceneRevision::Current();
    if (!_gathered) Gather();
    std::vector<RaycastResult> hits;
    Hit(pointer.position, hits);
    results.insert(results.end(), hits.begin(), hits.end());
    // A hit test that had to lay a rectangle out changed the scene under its own feet: keep
    // nothing, the next ask works it out again on the settled layout.
    if (SceneRevision::Current() != before) {
        _gathered = false;
        _kept.clear();
        return;
    }
    if (!_gathered) {
        _gathered = true;
        _revision = before;
        _frame = Time::frameCount();
        _screenWidth = Screen::width();
        _screenHeight = Screen::height();
    }
    if (_kept.size() >= kKeptPositions) _kept.erase(_kept.begin());
    _kept.push_back({pointer.position, std::move(hits)});
}

}  // namespace Engine
