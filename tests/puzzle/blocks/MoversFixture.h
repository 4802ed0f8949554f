/*
 * Extends the path tests' world with helpers that place blocks and read them back. The Add helpers
 * create an object under the puzzle's root, or a cell in the puzzle, and fill in the fields a test
 * depends on. They do not set up the puzzle, so tests call them after building it and before
 * SetUpPuzzles. After that, the tests step the inherited world and compare grid cells, local
 * positions and animator states.
 */
#pragma once
// Sliding blocks on the path tests' puzzles: ice blocks, bumpy blocks and moving obstacles placed
// on cells, push-block cells outside the field, and the screen position of anything on the
// orthographic test camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "puzzle/blocks/BumpyBlock.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/TempoMovingObstacle.h"
#include "puzzle/path/PathFixture.h"

namespace MoversTest {

using namespace PathTest;
using Zephyn::GridCube;
using Zephyn::TempoMovingObstacle;
using Zephyn::PuzzleBlocks::BumpyBlock;
using Zephyn::PuzzleBlocks::IceBlock;
using Zephyn::PuzzleBlocks::PushBlock;

class BlocksWorld : public PathWorld {
protected:
    // An animator whose controller knows the named states, so entering them is recorded.
    Engine::Animator* AddAnimator(GameObject* go, const std::vector<std::string>& states) {
        auto* animator = go->AddComponent<Engine::Animator>();
        Engine::AnimatorController* controller = Engine::AnimatorController::Create(go->name());
        // The states have no motion; a name is enough for the history that tests search.
        for (const std::string& state : states) controller->AddState(state, nullptr);
        controller->AddParameter("Move", Engine::AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Stop", Engine::AnimatorControllerParameterType::Trigger);
        animator->runtimeAnimatorController = controller;
        return animator;
    }

    IceBlock* AddIce(const PathPuzzle& p, V at) {
        GameObject* go = world.Create("Ice " + at.ToString(), p.object()->transform());
        // Grid y runs along local z, and blocks sit one unit above the cells: cell (3, 0) becomes
        // (3, 1, 0).
        go->transform()->SetLocalPosition(Vector3(float(at.x), 1.0f, float(at.y)));
        auto* ice = go->AddComponent<IceBlock>();
        ice->gfxObject = world.Create("Ice gfx", go->transform());
        // The two slopes differ so that a block's offset shows which curve was used: a drag of 0.1
        // gives 0.05 on the open curve and 0.01 on the bad one.
        ice->dragEfficiencyCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
        ice->badDragEfficiencyCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.1f);
        ice->iceBlockAnimator =
            AddAnimator(go, {"Idle", "BumpyBlockMove", "IceBump_UR", "IceBlock_DR", "IceBump_DL", "IceBump_UL"});
        return ice;
    }
    BumpyBlock* AddBumpy(const PathPuzzle& p, V at) {
        GameObject* go = world.Create("Bumpy " + at.ToString(), p.object()->transform());
        go->transform()->SetLocalPosition(Vector3(float(at.x), 1.0f, float(at.y)));
        auto* bumpy = go->AddComponent<BumpyBlock>();
        bumpy->gfxObject = world.Create("Bumpy gfx", go->transform());
        bumpy->animator = AddAnimator(go, {"Idle", "BumpyBlocFreeze", "BumpyBlocUnFreeze"});
        return bumpy;
    }
    TempoMovingObstacle* AddObstacle(const PathPuzzle& p, V at, V direction) {
        GameObject* go = world.Create("Obstacle " + at.ToString(), p.object()->transform());
        go->transform()->SetLocalPosition(Vector3(float(at.x), 1.0f, float(at.y)));
        auto* obstacle = go->AddComponent<TempoMovingObstacle>();
        obstacle->initialMoveDirection = direction;
        obstacle->moveCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // Starting and ending at 1, this curve is constant, while the one above rises from 0 to 1.
        obstacle->blockedMoveCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        return obstacle;
    }
    // A push-block cell waiting outside the field.
    GridCube* AddPushCell(PathPuzzle& p, V at) {
        PuzzleTest::CellOptions o;
        o.pushAble = true;
        GridCube* cell = AddCell(p, at.x, at.y, o);
        // Registering the cell lets p.Cell find it. The key stays the build position even after a
        // push has moved the cell.
        p.cells[at] = cell;
        return cell;
    }

    Vector2 Screen(Engine::GameObject* object) const {
        const Vector3 s = camera->WorldToScreenPoint(object->transform()->position());
        return {s.x, s.y};
    }
    // Relative to the parent, so a block placed on the puzzle reads as grid coordinates wherever
    // the planet puts that puzzle.
    Vector3 Local(Engine::Component* c) const { return c->transform()->localPosition(); }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
};

}  // namespace MoversTest
