/*
 * Ties a cell of one puzzle to a cell of another through two components that name each other. The
 * cell and the exit direction are looked up when first asked for and then kept, and the queries
 * build on them: the partner's cell leads to the other puzzle, the exit to a world direction.
 * CheckPairing tests both ends of a pair. The drawing methods only touch the animator and
 * renderers of the curved piece and skip references that are unset.
 */
#include "puzzle/blocks/PuzzleConnection.h"

#include <cmath>
#include <cstdlib>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "puzzle/GridCube.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleConnection)
ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleConnector)

namespace {
// Accepts (1, 0), (-1, 0), (0, 1) and (0, -1); (1, 1) sums to 2 and (0, 0) to 0, so both fail.
bool IsGridStep(Engine::Vector2Int d) { return std::abs(d.x) + std::abs(d.y) == 1; }
}  // namespace

Zephyn::GridCube* PuzzleConnection::GridCube() const {
    // Only a found cell is kept: after a failed search the next call searches again. The field is
    // mutable so that const queries can fill it.
    if (!_gridCube.get()) _gridCube = GetComponentInParent<Zephyn::GridCube>(true);
    return _gridCube.get();
}

void PuzzleConnection::Start() { GridCube(); }

PuzzleController* PuzzleConnection::ConnectedPuzzleController() const {
    const PuzzleConnection* partner = connectedPuzzleConnection.get();
    const Zephyn::GridCube* cell = partner ? partner->GridCube() : nullptr;
    return cell ? cell->PuzzleController() : nullptr;
}

Engine::Vector2Int PuzzleConnection::GridPosition() const {
    const Zephyn::GridCube* cell = GridCube();
    return cell ? cell->gridPosition : Engine::Vector2Int();
}

Engine::Vector2Int PuzzleConnection::GetConnectionDirection() {
    if (pathExitDirection != Engine::Vector2Int(0, 0)) return pathExitDirection;
    Engine::Vector3 back = -transform()->forward();
    // Without a parent the world axis is used. Height is dropped and z becomes the grid's y, so a
    // back of (0, 0, -1) gives (0, -1).
    if (const Engine::Transform* parent = transform()->parent()) back = parent->InverseTransformDirection(back);
    // Rounded, not truncated: a turned object's axis reads as -0.99999994 rather than -1.
    pathExitDirection = Engine::Vector2Int(Engine::Mathf::RoundToInt(back.x), Engine::Mathf::RoundToInt(back.z));
    return pathExitDirection;
}

Engine::Vector3 PuzzleConnection::DirectionToWorld() {
    const Engine::Vector2Int d = GetConnectionDirection();
    return {float(d.x), 0.0f, float(d.y)};
}

Engine::Vector3 PuzzleConnection::ConnectionPosition() const {
    const Engine::Transform* t = transform();
    return t->position() + t->up() * 0.5f;
}

bool PuzzleConnection::CheckPairing() {
    PuzzleConnection* partner = connectedPuzzleConnection.get();
    if (!partner || partner->connectedPuzzleConnection.get() != this) {
        Engine::Debug::LogWarning("puzzle connection without a partner that names it back: " + gameObject()->name() +
                                      "; its cell is a plain cell",
                                  this);
        return false;
    }
    // Asking for the direction also derives and stores it on that end, so the check can write to
    // the partner as well.
    for (PuzzleConnection* end : {this, partner}) {
        const Engine::Vector2Int d = end->GetConnectionDirection();
        if (IsGridStep(d)) continue;
        Engine::Debug::LogWarning("puzzle connection exit " + d.ToString() + " of " + end->gameObject()->name() +
                                      " is not one grid step; the cell of " + gameObject()->name() +
                                      " is a plain cell",
                                  this);
        return false;
    }
    return true;
}

void PuzzleConnection::DrawConnection() {
    Engine::Debug::Log("draw connection");
    if (Engine::Animator* animator = pathAnimator.get()) animator->CrossFade("CurvedPathDraw", 0.0f);
}

void PuzzleConnection::UndoConnection() {
    Engine::Debug::Log("undo connection");
    if (Engine::Animator* animator = pathAnimator.get()) animator->CrossFade("CurvedPathUndo", 0.0f);
}

void PuzzleConnection::Init() {
    if (Engine::Animator* animator = pathAnimator.get()) animator->Play("CurvedPathIdle", -1, 0.0f);
}

void PuzzleConnection::SetMaterial(Engine::Material* material) {
    for (const auto& ref : fakePathRenderers)
        if (Engine::Renderer* renderer = ref.get()) renderer->SetSharedMaterial(material);
}

}  // namespace Zephyn::PuzzleBlocks
