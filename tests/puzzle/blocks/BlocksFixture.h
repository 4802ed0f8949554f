#pragma once
// Beat, toggle and fragment blocks on path puzzles: a running musical clock whose quarters a test
// can wait for, taps through the input router, and a puzzle-solving state for the features that
// ask which puzzle is being played.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Time.h"
#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "flow/QuietPlanetStates.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSolving.h"
#include "puzzle/path/PathFixture.h"

namespace BlocksTest {

using Engine::GameObject;
using Engine::HeadlessInput;
using Engine::Vector2;
using Engine::Vector3;
using PathTest::PathPuzzle;
using V = Engine::Vector2Int;

class BlocksWorld : public PathTest::PathWorld {
protected:
    void SetUp() override {
        PathWorld::SetUp();
        GameObject* rootObject = world.Create("GameHandler");
        solving = world.Create("Solving", rootObject->transform())->AddComponent<QuietPlanetStates::PuzzleSolving>();
        world.Create("Complete", rootObject->transform())->AddComponent<Zephyn::GameStates::StatePuzzleComplete>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();
        planet = MakePlanet();
        planet->disablePlanetBroken = true;
        root->SetCurrentPlanet(planet);
    }

    // Makes p the current puzzle of the solving state and plays it.
    void Current(const PathPuzzle& p) {
        root->SetCurrentPuzzle(p.puzzle);
        if (!dynamic_cast<Zephyn::GameStates::StatePuzzleSolving*>(root->GetCurrentState()))
            root->ChangeState<Zephyn::GameStates::StatePuzzleSolving>();
        Play(planet, p);
    }

    // Starts the clock; from here on every quarter tick is counted.
    void StartClock() {
        clock->OnTick4.Add([this] { ++quarters; });
        clock->Play();
    }
    // Steps until n more quarters have been raised.
    void WaitQuarters(int n) {
        const int goal = quarters + n;
        for (int i = 0; i < 400 && quarters < goal; ++i) world.Step(kDt);
        ASSERT_EQ(quarters, goal) << "the clock did not reach the quarter";
    }

    // A touch through the router: down at from, one frame, moved to to, one frame, lifted at to.
    void Tap(Vector2 from, Vector2 to) {
        HeadlessInput::TouchDown(0, from);
        world.Step(kDt);
        HeadlessInput::TouchMove(0, to);
        world.Step(kDt);
        HeadlessInput::TouchUp(0, to);
        world.Step(kDt);
        world.Step(kDt);
    }
    // An animator on go whose controller has one empty state per name.
    static Engine::Animator* MakeAnimator(GameObject* go, const std::vector<std::string>& states) {
        auto* controller = Engine::AnimatorController::Create(go->name() + " controller");
        for (const std::string& s : states) controller->AddState(s, Engine::AnimationClip::Create(s));
        auto* animator = go->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController = controller;
        return animator;
    }
    static std::string LastState(const Engine::Animator* animator) {
        const auto& h = animator->stateHistory();
        return h.empty() ? std::string() : h.back();
    }
    Vector2 OnScreen(const Engine::Transform* t) const {
        const Vector3 s = camera->WorldToScreenPoint(t->position());
        return {s.x, s.y};
    }

    Zephyn::GameHandler* root = nullptr;
    Zephyn::GameStates::StatePuzzleSolving* solving = nullptr;
    Zephyn::Planet* planet = nullptr;
    int quarters = 0;
};

}  // namespace BlocksTest
