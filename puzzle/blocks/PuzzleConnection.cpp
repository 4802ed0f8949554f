#include "puzzle/blocks/PuzzleConnection.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "puzzle/GridCube.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleConnection)

Zephyn::GridCube* PuzzleConnection::GridCube() const {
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
    if (const Engine::Transform* parent = transform()->parent()) back = parent->InverseTransformDirection(back);
    pathExitDirection = Engine::Vector2Int(int(std::trunc(back.x)), int(std::trunc(back.z)));
    return pathExitDirection;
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
