/*
 * Takes the point list from the puzzle's path controller and gives each point it can a pooled
 * piece, joined to its neighbours by the step between them. Both the frame-driven draw and the
 * redraw of a completed puzzle end in the list overload of DrawPath, which empties the old row
 * before building the new one. Looking at the puzzle and the colour fade act on the row that is
 * there at the time. Piece refs are tested before use, so a piece that has gone is skipped.
 */
#include "puzzle/path/PuzzlePathDrawer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/path/PathDrawer.h"
#include "puzzle/path/PuzzleDrawerPathPool.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PuzzlePathDrawer)

using Engine::Vector2Int;

namespace {
constexpr float kCompleteFadeSeconds = 2.0f;

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

// Looked up on first need and then cached, which is why the field is mutable. While the lookup
// finds nothing, each call tries again.
Zephyn::PuzzleController* PuzzlePathDrawer::PuzzleController() const {
    if (!_puzzleController.get()) _puzzleController = GetComponent<Zephyn::PuzzleController>();
    return _puzzleController.get();
}

void PuzzlePathDrawer::Init(Zephyn::PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    // Blocks Show until DrawPath(bool) has run again for this controller.
    _pathCreated = false;
    _currentColor = initialPathColor;
}

// A missing controller, planet or style gives null, and the callers pass that null on to the
// pieces.
Engine::Material* PuzzlePathDrawer::PathMaterial() const {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    const Planet* planet = puzzle ? puzzle->Planet() : nullptr;
    const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    return style ? style->pathMaterial.get() : nullptr;
}

// Pieces that are gone are left out, so an index here need not match the same index in PathPoints.
std::vector<PathDrawer*> PuzzlePathDrawer::GetPathObjects() const {
    std::vector<PathDrawer*> out;
    for (const auto& ref : _pathObjects)
        if (PathDrawer* piece = ref.get()) out.push_back(piece);
    return out;
}

void PuzzlePathDrawer::SetLookAt(bool state) {
    const Zephyn::PuzzleController* puzzle = PuzzleController();
    if (puzzle && puzzle->IsCompleted()) return;
    // Without a controller neither the completed nor the locked test applies, and state alone
    // decides.
    const bool shown = state && !(puzzle && puzzle->IsLocked());
    for (const auto& ref : _pathObjects)
        if (PathDrawer* piece = ref.get()) piece->SetIsActive(shown);
}

void PuzzlePathDrawer::DrawPath(bool instant) {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    if (!puzzle) return;
    // Linkup may still leave no path controller, so it is asked for again below before use.
    if (!puzzle->PuzzlePathController()) puzzle->Linkup();
    if (PuzzlePathController* path = puzzle->PuzzlePathController()) DrawPath(path->GetPathPoints(), instant);
    // Set even when no path was found to draw, so a later Show on the completed puzzle may draw
    // one.
    _pathCreated = true;
}

void PuzzlePathDrawer::ClearPath() {
    PuzzleDrawerPathPool* pool = PuzzleDrawerPathPool::Instance();
    // Last first: each piece is then the newest child of this object when it leaves.
    for (auto it = _pathObjects.rbegin(); it != _pathObjects.rend(); ++it)
        if (PathDrawer* piece = it->get(); piece && pool) pool->ReleasePathDrawer(piece);
    _pathObjects.clear();
}

void PuzzlePathDrawer::DrawPath(const PathRecords::PathPointList& points, bool instant) {
    // Runs before the empty test, so an empty list leaves nothing drawn.
    ClearPath();
    _pathPoints.clear();
    if (points.empty()) return;
    PuzzleDrawerPathPool* pool = PuzzleDrawerPathPool::Instance();
    Engine::Material* material = PathMaterial();
    PathDrawer* first = nullptr;
    PathDrawer* prev = nullptr;
    PathDrawer* last = nullptr;
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        const PathRecords::PathPoint* p = points[k].get();
        if (!p) {
            // Breaks the chain: the next piece has no neighbour to join and gets no start
            // direction from the loop.
            prev = nullptr;
            continue;
        }
        // Recorded before a piece is borrowed, so points left undrawn are listed too.
        _pathPoints.push_back(p->GetPosition());
        PathDrawer* piece = pool ? pool->GetPathDrawer(transform()) : nullptr;
        if (!piece) {
            // No piece left: this point stays undrawn, and its neighbours draw no part toward it.
            prev = nullptr;
            if (k == 0) first = nullptr;
            if (k + 1 == n) last = nullptr;
            continue;
        }
        // Must come before the setters below, so that it cannot undo them.
        piece->Clear();
        _pathObjects.emplace_back(piece);
        piece->transform()->SetLocalPosition(p->GetPositionV2());
        piece->SetMaterial(material);
        // The step that led into this point. For (0,0) then (1,0) with step (1,0), the first piece
        // gets end direction (1,0) and the second gets start direction (1,0).
        const Vector2Int d = p->GetDirection();
        if (p->isPuzzleConnection) piece->SetIsPuzzleConnection(d);
        if (p->isPuzzleConnectionIn) piece->SetPuzzleConnectionIn();
        if (k == 0) {
            piece->SetPathStart();
            first = piece;
        }
        if (k + 1 == n) {
            piece->SetPathEnd();
            last = piece;
        }
        if (prev) {
            // A point reached by teleport gets no start direction, and a previous piece at either
            // end of a teleport gets no end direction.
            if (!p->isTeleportOut) piece->SetPathStartDirection(d);
            if (!(prev->isTeleportIn || prev->isTeleportOut)) prev->SetPathEndDirection(d);
        }
        if (p->isTeleportIn) piece->SetTeleportIn(d);
        if (p->isTeleportOut) piece->SetTeleportOut(-d);
        // In a run of joined connection pieces only the first can get the bridge, and a piece with
        // no drawn neighbour before it gets none.
        if (instant && p->isPuzzleConnection && prev && !prev->IsPuzzleConnection()) piece->SetPuzzleConnectionOut(d);
        prev = piece;
    }

    const Zephyn::PuzzleController* puzzle = PuzzleController();
    const PuzzlePathController* path = puzzle ? puzzle->PuzzlePathController() : nullptr;
    // From here on a complete path is closed into a loop, which needs a piece at both ends of the
    // list.
    if (!path || !path->IsComplete() || !first || !last) return;
    const PathRecords::PathPoint* a = points.front().get();
    const PathRecords::PathPoint* b = points.back().get();
    if (!a || !b) return;
    const Vector2Int gap = a->GetPosition() - b->GetPosition();
    // Cut down to one step per axis, as the ends may lie further apart. First cell (2,3) and last
    // cell (2,5) give gap (0,-2) and d (0,-1); equal cells give (0,0).
    const Vector2Int d(Sign(gap.x), Sign(gap.y));
    first->SetPathStartDirection(d);
    last->SetPathEndDirection(d);
    if (Engine::GameObject* front = last->blockFront.get()) front->SetActive(false);
    if (Engine::GameObject* back = first->blockBack.get()) back->SetActive(false);
}

void PuzzlePathDrawer::Show() {
    Zephyn::PuzzleController* puzzle = PuzzleController();
    // Calls the list overload directly, so _pathCreated stays as it is.
    if (!puzzle || !puzzle->IsCompleted() || !_pathCreated) return;
    if (PuzzlePathController* path = puzzle->PuzzlePathController()) DrawPath(path->GetPathPoints(), true);
}

void PuzzlePathDrawer::SetPathComplete() {
    // The callback runs after this method has returned, so it holds a ref and does nothing once
    // the drawer is gone. The colours are copied here, so changing the fields does not alter a
    // fade under way.
    Engine::Ref<PuzzlePathDrawer> self(this);
    const Engine::Color from = pathCompleteColor;
    const Engine::Color to = initialPathColor;
    Heddlow::Utilities::Ticker::Tween(kCompleteFadeSeconds, [self, from, to](float t) {
        if (PuzzlePathDrawer* drawer = self.get()) drawer->SetPathColor(Engine::Color::Lerp(from, to, t));
    });
}

void PuzzlePathDrawer::SetPathColor(const Engine::Color& color) {
    _currentColor = color;
    Engine::Material* material = PathMaterial();
    for (const auto& ref : _pathObjects)
        if (PathDrawer* piece = ref.get()) piece->SetMaterial(material);
}

}  // namespace Zephyn
