/*
 * Turns facts about one path point into visible parts, each call switching parts and setting flags
 * at once, so a later call overrides what an earlier one showed. Init caches the renderers that
 * SetMaterial paints and leaves the piece cleared. The start, end and direction setters consult
 * the connection flags before showing anything, so a piece has to be marked as a connection before
 * they run. The teleport setters raise no such flag, so a direction given after them would light a
 * half block again beside the bend.
 */
#include "puzzle/path/PathDrawer.h"

#include <cmath>
#include <cstdlib>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::PathDrawer)

using Engine::GameObject;
using Engine::Vector2Int;
using Engine::Vector3;

namespace {
void Show(const Engine::Ref<GameObject>& part, bool state) {
    if (GameObject* go = part.get()) go->SetActive(state);
}

Engine::Renderer* RendererOf(const Engine::Ref<GameObject>& part) {
    GameObject* go = part.get();
    return go ? go->GetComponent<Engine::Renderer>() : nullptr;
}

// Half a block toward (or away from) a neighbour: long along the step, 0.75 across it.
void PlaceHalf(const Engine::Ref<GameObject>& part, Vector2Int d, float sign) {
    GameObject* go = part.get();
    if (!go) return;
    Engine::Transform* t = go->transform();
    // Grid y runs along local z. A step of (1, 0) with sign -1 puts the part at x = -0.25; a zero
    // step, or one with equal components, falls to the other branch.
    if (std::abs(d.x) > std::abs(d.y)) {
        t->SetLocalPosition(Vector3(sign * 0.25f * float(d.x), 0.5f, 0.0f));
        t->SetLocalScale(Vector3(0.5f, 0.1f, 0.75f));
    } else {
        t->SetLocalPosition(Vector3(0.0f, 0.5f, sign * 0.25f * float(d.y)));
        t->SetLocalScale(Vector3(0.75f, 0.1f, 0.5f));
    }
}
}  // namespace

void PathDrawer::Init() {
    _renderers[0] = RendererOf(blockBack);
    _renderers[1] = RendererOf(blockFront);
    _renderers[2] = RendererOf(circle);
    _renderers[3] = RendererOf(bendPath);
    _renderers[4] = connectionRenderer1;
    _renderers[5] = connectionRenderer2;
    Clear();
}

// The parts keep their last place and turn, and initialDirection keeps its value, so a setter that
// only shows a part shows it where it last stood.
void PathDrawer::Clear() {
    Show(blockBack, false);
    Show(circle, false);
    Show(blockFront, false);
    Show(bendPath, false);
    Show(connectionPath, false);
    isTeleportIn = isTeleportOut = false;
    _isPuzzleConnection = isPuzzleConnectionIn = false;
    pathStart = pathEnd = puzzleConnectionIn = puzzleConnectionOut = false;
}

// Hides both halves, so the direction of the first step has to be given after this call for its
// front half to be seen.
void PathDrawer::SetPathStart() {
    if (IsConnectionPiece()) return;
    pathStart = true;
    Show(blockBack, false);
    Show(blockFront, false);
    Show(circle, true);
}

void PathDrawer::SetPathEnd() {
    if (IsConnectionPiece()) return;
    Show(circle, true);
    pathEnd = true;
}

void PathDrawer::SetPathStartDirection(Vector2Int direction) {
    initialDirection = direction;
    PlaceHalf(blockBack, direction, -1.0f);
    if (!IsConnectionPiece()) Show(blockBack, true);
}

void PathDrawer::SetPathEndDirection(Vector2Int direction) {
    // Placed on a connection piece too, though not lit here: SetPuzzleConnectionIn lights the
    // front half without placing it and relies on this position.
    PlaceHalf(blockFront, direction, 1.0f);
    if (IsConnectionPiece()) return;
    Show(circle, true);
    Show(blockFront, true);
}

void PathDrawer::SetIsPuzzleConnection(Vector2Int) { _isPuzzleConnection = true; }

void PathDrawer::SetPuzzleConnectionIn() {
    isPuzzleConnectionIn = true;
    puzzleConnectionIn = true;
    Show(blockBack, false);
    Show(blockFront, true);
    Show(circle, false);
}

void PathDrawer::SetPuzzleConnectionOut(Vector2Int direction) {
    Show(blockFront, false);
    if (GameObject* bridge = connectionPath.get()) {
        bridge->transform()->SetLocalRotation(GetRotationForDirection(direction));
        bridge->SetActive(true);
    }
    puzzleConnectionOut = true;
}

void PathDrawer::SetTeleport(Vector2Int direction) {
    Show(circle, false);
    Show(blockBack, false);
    Show(blockFront, false);
    if (GameObject* bend = bendPath.get()) {
        bend->SetActive(true);
        bend->transform()->SetLocalRotation(GetRotationForDirection(direction));
        // Shifts the bend against direction: (1, 0) gives x = -0.166 and z = 0. Its height of
        // 0.515 lies just above the 0.5 of the half blocks.
        bend->transform()->SetLocalPosition(Vector3(-0.166f * float(direction.x), 0.515f, -0.166f * float(direction.y)));
    }
}

void PathDrawer::SetTeleportIn(Vector2Int direction) {
    SetTeleport(direction);
    isTeleportIn = true;
}

void PathDrawer::SetTeleportOut(Vector2Int direction) {
    SetTeleport(direction);
    isTeleportOut = true;
}

void PathDrawer::SetMaterial(Engine::Material* material) {
    // Parts without a renderer are skipped. Until Init has filled the array, this paints nothing.
    for (const auto& ref : _renderers)
        if (Engine::Renderer* r = ref.get()) r->SetSharedMaterial(material);
}

Engine::Quaternion PathDrawer::GetRotationForDirection(Vector2Int direction) {
    if (direction == Vector2Int(0, 1)) return Engine::Quaternion::Euler(0.0f, -180.0f, 0.0f);
    if (direction == Vector2Int(0, -1)) return Engine::Quaternion::Euler(0.0f, 0.0f, 0.0f);
    if (direction == Vector2Int(-1, 0)) return Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    if (direction == Vector2Int(1, 0)) return Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    // The same turn as for (0, -1), so a caller cannot tell an unmatched direction such as (0, 2)
    // from that step.
    return Engine::Quaternion::identity;
}

void PathDrawer::SetIsActive(bool state) { gameObject()->SetActive(state); }

}  // namespace Zephyn
