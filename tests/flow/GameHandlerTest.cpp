/*
 * Checks the game's root object in two roles: as a singleton that is created on demand, taken from
 * the scene or replaced after destruction, and as the state machine that collects the states
 * beneath it and moves between them. Most tests place a root with six states and drive it through
 * typed state changes, reading results from the machine, the active flags of the state objects and
 * the log. No test here steps a frame, so the effects are expected at once, within the call. The
 * last test needs no world and checks the type registry.
 */
#include "flow/GameHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/utilities/Ticker.h"
#include "world/Planet.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::GameStates;

namespace {

class GameHandlerTest : public Testing::WorldTest {
protected:
    // Names the child after the type's short name and hangs it under the root, where the handler
    // looks for its states.
    template <class T>
    T* AddState(GameObject* root) {
        GameObject* go = world.Create(std::string(T::StaticType().ShortName()), root->transform());
        return go->AddComponent<T>();
    }
    // A root as the game scene places it, with some of its states beneath it.
    GameHandler* PlaceRoot(const std::string& name = "GameHandler") {
        // The game scene's scheduler: the states' entries start tweens.
        if (!Heddlow::Utilities::Ticker::Instance()) world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* root = world.Create(name);
        AddState<StateGameTitle>(root);
        AddState<StateSunSelect>(root);
        AddState<StatePlanetSelect>(root);
        AddState<StatePuzzleSelect>(root);
        AddState<StatePuzzleSolving>(root);
        AddState<StatePuzzleComplete>(root);
        // The handler goes on last, when the six children are there to be collected. With a root
        // already registered, this same line is what gets the newcomer switched off and destroyed.
        return root->AddComponent<GameHandler>();
    }
};

TEST_F(GameHandlerTest, AMissingRootIsCreatedEmptyOnFirstRead) {
    // This read does not create anything, so it has to come before the first call to Instance,
    // which does.
    EXPECT_EQ(GameHandler::UnsafeInstance(), nullptr);
    GameHandler* root = GameHandler::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "(singleton) Zephyn.GameHandler");
    EXPECT_TRUE(GameHandler::IsAutoCreatedSingleton(root->gameObject()->name()));
    // A root made on demand belongs to the persistent scene and not to whichever scene is loaded.
    EXPECT_EQ(root->gameObject()->sceneData(), Scenes::Persistent());
    EXPECT_TRUE(root->States().empty());
    EXPECT_EQ(GameHandler::Instance(), root);
    EXPECT_EQ(GameHandler::InstantiateSingleton(), root);
    EXPECT_EQ(GameHandler::UnsafeInstance(), root);
    // Nothing current yet, and nothing to change to.
    EXPECT_EQ(root->GetCurrentState(), nullptr);
    // Asking for a state the root does not have changes nothing and raises no error.
    root->ChangeState<StateGameTitle>();
    EXPECT_EQ(root->GetCurrentState(), nullptr);
    EXPECT_EQ(root->CurrentPlanet(), nullptr);
    EXPECT_EQ(root->CurrentPuzzle(), nullptr);
    EXPECT_EQ(root->CurrentSunSystem(), nullptr);
    EXPECT_FALSE(root->debugMode);
    EXPECT_FALSE(root->startWithIntro);
}

TEST_F(GameHandlerTest, APlacedRootRegistersAndCollectsItsStates) {
    GameHandler* root = PlaceRoot();
    EXPECT_EQ(GameHandler::Instance(), root);
    EXPECT_EQ(GameHandler::FindSingletonInScene(), root);
    ASSERT_EQ(root->States().size(), 6u);
    // Collecting switches the state objects off; a state's object comes on when it is entered.
    for (auto& s : root->States()) EXPECT_FALSE(s->gameObject()->activeSelf());
    root->ChangeState<StateGameTitle>();
    EXPECT_TRUE(root->GetStateOfType<StateGameTitle>()->gameObject()->activeSelf());
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.StateGameTitle"), 1);
    int entered = 0;
    // Subscribed after the title was entered, so the count covers just the next change.
    root->onStateEnter.Add([&](Heddlow::StateMachine::StateBase*) { ++entered; });
    root->ChangeState<StatePuzzleSolving>();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(root->PreviousState(), root->GetStateOfType<StateGameTitle>());
    // The log carries the full dotted type name, and this state has one namespace more than the
    // title.
    EXPECT_EQ(world.logs().Count("#StateMachineBase#change state Zephyn.GameStates.StatePuzzleSolving"), 1);
}

// Covers a later scene that brings its own root: the first keeps its place, its states and its
// current state.
TEST_F(GameHandlerTest, ASecondRootIsSwitchedOffAndDestroyedWithoutTouchingTheFirst) {
    GameHandler* first = PlaceRoot();
    first->ChangeState<StateSunSelect>();
    // Still returns a pointer although the component was destroyed while being added; the checks
    // below read the outcome from it.
    GameHandler* second = PlaceRoot("Later scene root");
    GameObject* secondObject = second->gameObject();
    EXPECT_FALSE(secondObject->activeSelf());
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(GameHandler::Instance(), first);
    EXPECT_EQ(first->States().size(), 6u);
    EXPECT_TRUE(first->GetCurrentState()->IsA<StateSunSelect>());
    // The later root never initialised: its states were not collected and stay switched on.
    EXPECT_TRUE(secondObject->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(GameHandlerTest, InPuzzleViewFollowsTheStateLastRequested) {
    GameHandler* root = PlaceRoot();
    struct Row {
        // A plain function pointer is enough, as the lambdas capture nothing. It is needed because
        // the state is a template argument and cannot be stored as a value in the table.
        void (*change)(GameHandler*);
        bool inPuzzleView;
    } rows[] = {
        {[](GameHandler* r) { r->ChangeState<StatePuzzleSelect>(); }, true},
        {[](GameHandler* r) { r->ChangeState<StatePlanetSelect>(); }, false},
        {[](GameHandler* r) { r->ChangeState<StatePuzzleSolving>(); }, true},
        {[](GameHandler* r) { r->ChangeState<StatePuzzleComplete>(); }, true},
        {[](GameHandler* r) { r->ChangeState<StateSunSelect>(); }, false},
        {[](GameHandler* r) { r->ChangeState<StateSunSelect>(); }, false},
    };
    // With no state entered yet, the answer is false.
    EXPECT_FALSE(root->InPuzzleView());
    // The rows run on one root in sequence, so each also tests the change from the row before:
    // into the puzzle view, out, in, staying in, out, and a repeated request that stays out.
    for (const Row& row : rows) {
        row.change(root);
        EXPECT_EQ(root->InPuzzleView(), row.inPuzzleView) << root->GetCurrentState()->GetTypeName();
    }
}

TEST_F(GameHandlerTest, ADestroyedRootIsReplacedOnTheNextRead) {
    GameHandler* first = PlaceRoot();
    Object::Destroy(first->gameObject());
    EXPECT_TRUE(first->Disposed());
    // The reference is gone directly after the destruction, with no frame in between, so the read
    // below makes a new root.
    EXPECT_EQ(GameHandler::UnsafeInstance(), nullptr);
    GameHandler* fresh = GameHandler::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    // The replacement is the kind made on demand, recognisable by its name, and not a copy of the
    // placed root.
    EXPECT_EQ(fresh->gameObject()->name(), "(singleton) Zephyn.GameHandler");
}

TEST_F(GameHandlerTest, TheCurrentPlanetIsAHandle) {
    GameHandler* root = GameHandler::Instance();
    auto* planet = world.Create("Planet")->AddComponent<Planet>();
    root->SetCurrentPlanet(planet);
    EXPECT_EQ(root->CurrentPlanet(), planet);
    // Destroying the planet is enough to make the root answer null; nobody has to clear it. The
    // second half clears the reference while the planet is still alive.
    Object::Destroy(planet->gameObject());
    EXPECT_EQ(root->CurrentPlanet(), nullptr);
    root->SetCurrentPlanet(world.Create("Other")->AddComponent<Planet>());
    root->ClearCurrentPlanet();
    EXPECT_EQ(root->CurrentPlanet(), nullptr);
}

// A plain test without a world: the registry has to know these names before any scene exists. A
// new state should be added to the list.
TEST(GameStatesTest, EveryGameStateIsRegisteredByItsDottedName) {
    const char* names[] = {
        "Zephyn.StateGameTitle", "Zephyn.StateGameIntro", "Zephyn.StateSunSelect", "Zephyn.StateSunInfo",
        "Zephyn.StateSunLocked", "Zephyn.GameStates.StatePlanetSelect", "Zephyn.GameStates.StatePlanetInfo",
        "Zephyn.GameStates.StatePlanetLocked", "Zephyn.GameStates.StatePuzzleSelect",
        "Zephyn.GameStates.StatePuzzleSolving", "Zephyn.GameStates.StatePuzzleComplete",
        "Zephyn.GameStates.StatePlanetInOrbit", "Zephyn.GameStates.StatePlanetComplete",
        "Zephyn.StateAllPlanetsInOrbit", "Zephyn.StateAllSunsInOrbit", "Zephyn.StateSettings", "Zephyn.StateDebugMenu",
        "Zephyn.StateJamMode", "Zephyn.StateJamModeComplete", "Zephyn.StateRecordCrate", "Zephyn.GameHandler",
    };
    for (const char* name : names) {
        const TypeEntry* entry = TypeRegistry::Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->isComponent) << name;
        // The handler is the one name here that is not a state, hence the second condition.
        EXPECT_TRUE(entry->type->IsSubclassOf(Heddlow::StateMachine::StateBase::StaticType()) ||
                    entry->type == &GameHandler::StaticType())
            << name;
        // Without a create function the type could be found by name but not built from it.
        EXPECT_NE(entry->create, nullptr) << name;
    }
}

}  // namespace
