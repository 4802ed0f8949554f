/*
 * Moves a cluster of grid cells between its assembled pose and a randomly drawn broken pose. Init
 * records both and has to run before SetIsBroken or Update do anything. SetBrokenState only draws
 * a placement; the group gets there through SetIsBroken or, while broken and idle, through Update.
 * The cells hang under the group only while it carries them: TakeCells hooks them on and
 * ReturnCells gives them to the group's own parent. _isAnimating keeps Update away during a
 * change, and _oldParentPosition carries the last world position over to the next float step.
 */
#include "puzzle/blocks/FragmentGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::FragmentGroup)

using Engine::Random;
using Engine::Vector3;

// Made on first use. Delay and tween have separate trackers, so a new change can drop a waiting
// start while a running tween goes on until the new start comes.
FragmentGroup::Tracker& FragmentGroup::FragmentTracker() {
    if (!_fragmentTracker) _fragmentTracker.emplace();
    return *_fragmentTracker;
}

FragmentGroup::Tracker& FragmentGroup::FragmentDelay() {
    if (!_fragmentDelay) _fragmentDelay.emplace();
    return *_fragmentDelay;
}

// Empty references drop out silently, cells under another parent with a warning. The comparison is
// with the group's own parent, so it has to run while the cells are not hooked to the group.
void FragmentGroup::RemoveGridCubesWithWrongParents() {
    const Engine::Transform* parent = transform()->parent();
    std::vector<Engine::Ref<GridCube>> kept;
    for (const auto& ref : gridCubeList) {
        GridCube* cube = ref.get();
        if (!cube) continue;
        if (cube->transform()->parent() == parent)
            kept.push_back(ref);
        else
            Engine::Debug::LogWarning("FIXING FRAGMENT GROUP, this should be fixed in editor");
    }
    gridCubeList = std::move(kept);
}

Vector3 FragmentGroup::GetCubesCenter(const std::vector<Engine::Ref<GridCube>>& cells) {
    Vector3 sum;
    int n = 0;
    for (const auto& ref : cells)
        if (const GridCube* cube = ref.get()) {
            sum += cube->transform()->localPosition();
            ++n;
        }
    // Divides by the cells found, not by the list size: (0, 0, 0), (2, 0, 0) and an empty
    // reference give (1, 0, 0).
    return n ? sum / float(n) : Vector3();
}

void FragmentGroup::Init(Planet* planet, Engine::Transform* parent, const std::vector<Engine::Ref<GridCube>>& cells) {
    _parent = parent;
    _seekSpeed = Random::Range(2.0f, 4.0f);
    // A fresh group counts as broken, so the first SetIsBroken(false) acts, while
    // SetIsBroken(true) returns at once.
    _isBroken = true;
    _gridCubes = cells;
    _planet = planet;
    _rotateSpeed = Random::Range(5.0f, 10.0f);
    // This centre is in the local space of the cells' parent, so it fits the group's local
    // position only for cells that share the group's parent.
    _assembledPosition = GetCubesCenter(cells);
    _assembledRotation = transform()->localRotation();
    const float a = float(Random::Range(0, 360));
    const float b = float(Random::Range(0, 360));
    const float c = float(Random::Range(0, 360));
    _brokenRotation = Engine::Quaternion::Euler(a, b, c);
    _brokenPosition = Vector3(0.0f, 1.0f, 0.0f);
    const Engine::Transform* groupParent = transform()->parent();
    for (const auto& ref : cells) {
        GridCube* cube = ref.get();
        if (!cube) continue;
        if (cube->transform()->parent() == groupParent)
            cube->SetIsInFragmentGroup(true);
        else
            Engine::Debug::LogWarning("Fragment group linking to GridCube in other puzzle, this should be fixed");
    }
    _didInit = true;
    SetBrokenState(BrokenStates::FullyBroken);
}

void FragmentGroup::SetBrokenState(BrokenStates newBrokenState) {
    // The stored state starts as FullyBroken, so without the flag the first call from Init would
    // return here and never draw a placement.
    if (_hasBrokenState && newBrokenState == _currentBrokenState) return;
    switch (newBrokenState) {
        case BrokenStates::FullyBroken: {
            // Each draw is a statement of its own: C++ leaves the evaluation order of arguments
            // open, so draws inside the constructor call could land on other axes.
            const float x = Random::Range(-25.0f, 25.0f);
            const float y = Random::Range(25.0f, 50.0f);
            const float z = Random::Range(-25.0f, 25.0f);
            _brokenPosition = Vector3(x, y, z);
            // A quarter per cell, held between 0.7 and 1: one cell gives 0.7, three give 0.75,
            // four or more give 1.
            const float s = std::min(std::max(float(_gridCubes.size()) * 0.25f, 0.7f), 1.0f);
            _brokenScale = Vector3(s, s, s);
            break;
        }
        case BrokenStates::HalfBroken: {
            const float i = float(Random::Range(-3, 3));
            const float f = Random::Range(0.5f, 4.0f);
            const float k = float(Random::Range(-3, 3));
            // An assembled place of (2, 0, 3) with draws 1, 2.5 and -2 gives (3, 2.5, 1).
            _brokenPosition = _assembledPosition + Vector3(i, f, k);
            const float s = Random::Range(0.5f, 0.8f);
            _brokenScale = Vector3(s, s, s);
            _seekSpeed = Random::Range(2.0f, 4.0f);
            break;
        }
        case BrokenStates::BrokenHidden: {
            const float i = float(Random::Range(-2, 2));
            const float f = Random::Range(0.5f, 1.0f);
            const float k = float(Random::Range(-2, 2));
            Vector3 base;
            const PuzzleController* played = GameHandler::Instance()->CurrentPuzzle();
            // Four units against the up direction of the puzzle being played, expressed in the
            // parent's space. If that up is (0, 1, 0) there, the group ends 3 to 3.5 units below
            // its assembled place. Without a current puzzle or parent the base stays zero.
            if (played && _parent.get()) base = _parent->InverseTransformDirection(played->transform()->up()) * -4.0f;
            _brokenPosition = _assembledPosition + base + Vector3(i, f, k);
            const float s = Random::Range(0.5f, 0.8f);
            _brokenScale = Vector3(s, s, s);
            _seekSpeed = Random::Range(1.0f, 2.0f);
            break;
        }
        // Draws nothing, so the last broken placement stays stored.
        case BrokenStates::NotBroken: break;
        default: throw Engine::ArgumentOutOfRangeException("newBrokenState");
    }
    // An unknown value throws before this point and leaves the stored state as it was.
    _currentBrokenState = newBrokenState;
    _hasBrokenState = true;
}

void FragmentGroup::TakeCells() {
    for (const auto& ref : _gridCubes)
        if (GridCube* cube = ref.get()) cube->transform()->SetParent(transform(), true);
}

void FragmentGroup::ReturnCells(bool snapToGrid) {
    Engine::Transform* home = transform()->parent();
    for (const auto& ref : _gridCubes) {
        GridCube* cube = ref.get();
        if (!cube) continue;
        cube->transform()->SetParent(home, true);
        if (!snapToGrid) continue;
        cube->transform()->SetLocalRotation(Engine::Quaternion::identity);
        // Grid y is local z: cell (3, 2) goes to (3, 0, 2). Setting the exact values removes what
        // the tween's rounding left in the pose.
        cube->transform()->SetLocalPosition(Vector3(float(cube->gridPosition.x), 0.0f, float(cube->gridPosition.y)));
        cube->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
}

void FragmentGroup::SetIsBroken(bool state, bool instant) {
    if (!_didInit) {
        Engine::Debug::Log("trying to animate before init");
        return;
    }
    if (state == _isBroken) return;
    if (_isAnimating) Engine::Debug::Log("trying to do stuff while animating");
    // Both flags change at the call, not at the end of the animation, so Update stops floating the
    // group during the delay as well.
    _isBroken = state;
    _isAnimating = true;

    Engine::Transform* t = transform();
    if (instant) {
        // A break or assembly still waiting or running would carry the cells off again later.
        FragmentDelay().Stop();
        FragmentTracker().Stop();
        if (state) {
            // The cells are hooked on before the group jumps, so that they go with it; on assembly
            // the group jumps first and then lets them go.
            TakeCells();
            t->SetLocalPosition(_brokenPosition);
            t->SetLocalRotation(_brokenRotation);
            t->SetLocalScale(_brokenScale);
        } else {
            t->SetLocalPosition(_assembledPosition);
            t->SetLocalRotation(_assembledRotation);
            t->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
            ReturnCells(false);
        }
        // Floating starts from here, not from wherever the group stood before.
        _oldParentPosition = t->position();
        _isAnimating = false;
        return;
    }

    // The delay is part of the total: a break with a delay of 0.08 s tweens for 0.92 s. The
    // shortest assembly tween is 0.6 - 0.25 = 0.35 s.
    const float d = state ? Random::Range(0.05f, 0.1f) : Random::Range(0.125f, 0.25f);
    const float total = state ? 1.0f : Random::Range(0.6f, 1.2f);
    FragmentDelay().Stop();
    Engine::Ref<FragmentGroup> self(this);
    FragmentDelay().DelayedAction(d, [self, state, d, total] {
        FragmentGroup* group = self.get();
        if (!group) return;
        Engine::Transform* gt = group->transform();
        // Start and goal are read when the delay ends, so a placement drawn during the wait still
        // counts; one drawn later does not change this tween.
        const Vector3 startPosition = gt->localPosition();
        const Engine::Quaternion startRotation = gt->localRotation();
        const Vector3 startScale = gt->localScale();
        const Vector3 goalPosition = state ? group->_brokenPosition : group->_assembledPosition;
        const Engine::Quaternion goalRotation = state ? group->_brokenRotation : group->_assembledRotation;
        const Vector3 goalScale = state ? group->_brokenScale : Vector3(1.0f, 1.0f, 1.0f);
        if (state) group->TakeCells();
        group->FragmentTracker().Stop();
        group->FragmentTracker().Tween(
            total - d, Heddlow::Utilities::Easing::SineEaseInOut,
            [self, startPosition, startRotation, startScale, goalPosition, goalRotation, goalScale](float v) {
                FragmentGroup* g = self.get();
                if (!g) return;
                g->transform()->SetLocalPosition(Vector3::Lerp(startPosition, goalPosition, v));
                g->transform()->SetLocalScale(Vector3::Lerp(startScale, goalScale, v));
                g->transform()->SetLocalRotation(Engine::Quaternion::Lerp(startRotation, goalRotation, v));
            },
            [self, state, goalPosition, goalRotation, goalScale] {
                FragmentGroup* g = self.get();
                if (!g) return;
                g->_oldParentPosition = g->transform()->position();
                // Only an assembly hands the cells back; after a break they stay under the group
                // and float with it.
                if (!state) {
                    g->transform()->SetLocalPosition(goalPosition);
                    g->transform()->SetLocalRotation(goalRotation);
                    g->transform()->SetLocalScale(goalScale);
                    g->ReturnCells(true);
                }
                g->_isAnimating = false;
            });
    });
}

void FragmentGroup::Update() {
    if (!_didInit || !_isBroken || _isAnimating) return;
    const float dt = Engine::Time::deltaTime();
    Engine::Transform* t = transform();
    // Worked out anew each frame, so the goal follows a moving parent; without a parent the last
    // goal stays.
    if (const Engine::Transform* parent = _parent.get()) _transformedPosition = parent->TransformPoint(_brokenPosition);
    t->Rotate(0.0f, _rotateSpeed * dt, 0.0f);
    const Vector3 p = t->position();
    // The seek speeds drawn here are at least 1, so the clamp gives 1 and this step puts the group
    // back where the last frame left it, cancelling what a moving parent added.
    Vector3 q = p + (_oldParentPosition - p) * Engine::Mathf::Clamp(_seekSpeed, 0.0f, 1.0f);
    // At a speed of 3 and a frame of 0.02 s the group covers 6 percent of the remaining way. The
    // clamp keeps a long frame from overshooting the goal.
    q = q + (_transformedPosition - q) * Engine::Mathf::Clamp(dt * _seekSpeed, 0.0f, 1.0f);
    // A NaN written to the position would come back through _oldParentPosition in the following
    // frames.
    if (!std::isnan(q.x)) t->SetPosition(q);
    _oldParentPosition = t->position();
}

void FragmentGroup::SetPosition(const Vector3& position) {
    transform()->SetPosition(position);
    // Without this the next Update would pull the group back to its old place.
    _oldParentPosition = position;
}

}  // namespace Zephyn::PuzzleBlocks
