// The debug label that follows the game flow and the debug menu's progress buttons.
#include <gtest/gtest.h>

#include <string>

#include "flow/QuietPlanetStates.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "flow/states/StateDebugMenu.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/devtools/DebugPanel.h"
#include "foundation/devtools/UIGameStateButton.h"
#include "foundation/progress/ProgressTestSupport.h"
#include "puzzle/PuzzleController.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::GameStates;

namespace {

// The label puts a line break before each entry, so this heading stands alone on the first line
// and the expected texts are built by appending to it.
const std::string kHeading = "<color=red>[DEBUG TEXT]</color>";

class DebugMenuAids : public ProgressTest::ProgressFixture {
protected:
    template <class T>
    T* AddState(GameObject* root) {
        // Each state gets its own child object below the root, named after its type.
        return world.Create(std::string(T::StaticType().ShortName()), root->transform())->AddComponent<T>();
    }
    GameHandler* PlaceRoot() {
        GameObject* go = world.Create("GameHandler");
        AddState<StateGameTitle>(go);
        AddState<StateSunSelect>(go);
        // The quiet variants are looked up later by the ordinary state types, such as
        // StatePlanetSelect, so they have to remain derived from them.
        AddState<QuietPlanetStates::PlanetSelect>(go);
        AddState<QuietPlanetStates::PuzzleSelect>(go);
        AddState<QuietPlanetStates::PuzzleSolving>(go);
        AddState<StateDebugMenu>(go);
        // Added last, when the states are already below the object that the root is placed on.
        return go->AddComponent<GameHandler>();
    }
    SunSystem* MakeSunSystem(const char* name) {
        auto* system = world.Create("Sun system")->AddComponent<SunSystem>();
        // A null name leaves the data object unset, which is how the test for missing data gets
        // its systems; MakePlanet does the same.
        if (name) {
            system->sunSystemData = ScriptableObject::CreateInstance<SunSystemDataObject>();
            system->sunSystemData->systemName = name;
        }
        return system;
    }
    Planet* MakePlanet(const char* name) {
        auto* planet = world.Create("Planet")->AddComponent<Planet>();
        if (name) {
            planet->planetDataObject = ScriptableObject::CreateInstance<PlanetDataObject>();
            planet->planetDataObject->displayName = name;
        }
        return planet;
    }
    Text* MakeLabel() {
        GameObject* go = world.Create("Label");
        go->AddComponent<RectTransform>();
        return go->AddComponent<Text>();
    }
};

TEST_F(DebugMenuAids, TheLabelFollowsTheStatesEnteredAndShowsWhatIsSet) {
    GameHandler* root = PlaceRoot();
    auto* panel = world.Create("Debug panel")->AddComponent<DebugPanel>();
    panel->textField = Ref<Text>(MakeLabel());
    world.Step();  // the panel subscribes when it starts

    // System, planet and puzzle are set up front and stay set, so the changes in the label below
    // come from the state entered and not from what is current.
    root->SetCurrentSunSystem(MakeSunSystem("Kalimba"));
    root->SetCurrentPlanet(MakePlanet("Mbira"));
    auto* puzzle = world.Create("Puzzle 4")->AddComponent<PuzzleController>();
    root->SetCurrentPuzzle(puzzle);

    // The event as the machine raises it, so the states' own enter steps play no part.
    auto enter = [&](auto* state) { root->onStateEnter.Invoke(state); };
    const std::string system = kHeading + "\nSunSystem: Kalimba";
    enter(root->GetStateOfType<StateGameTitle>());
    EXPECT_EQ(panel->textField->text(), "") << "nothing taken yet";
    enter(root->GetStateOfType<StatePlanetSelect>());
    EXPECT_EQ(panel->textField->text(), system) << "the planet selection takes the system only";
    enter(root->GetStateOfType<StatePuzzleSelect>());
    EXPECT_EQ(panel->textField->text(), system + "\nPlanet: Mbira");
    enter(root->GetStateOfType<StatePuzzleSolving>());
    EXPECT_EQ(panel->textField->text(), system + "\nPlanet: Mbira\nPuzzle: Puzzle 4");
    enter(root->GetStateOfType<StateDebugMenu>());
    EXPECT_EQ(panel->textField->text(), system + "\nPlanet: Mbira\nPuzzle: Puzzle 4") << "other states keep the text";
    // The puzzle is still set on the root here, so its line goes because the puzzle selection
    // rebuilds the text without it.
    enter(root->GetStateOfType<StatePuzzleSelect>());
    EXPECT_EQ(panel->textField->text(), system + "\nPlanet: Mbira") << "leaving the puzzle drops its line";
    enter(root->GetStateOfType<StatePlanetSelect>());
    EXPECT_EQ(panel->textField->text(), system);
}

TEST_F(DebugMenuAids, TheLabelSaysWhenTheWorldObjectsLackTheirData) {
    GameHandler* root = PlaceRoot();
    auto* panel = world.Create("Debug panel")->AddComponent<DebugPanel>();
    panel->textField = Ref<Text>(MakeLabel());
    world.Step();
    root->SetCurrentSunSystem(MakeSunSystem(nullptr));
    root->SetCurrentPlanet(MakePlanet(nullptr));
    // The planet selection takes the system and the puzzle selection adds the planet, so the two
    // in turn produce both placeholder lines.
    root->onStateEnter.Invoke(root->GetStateOfType<StatePlanetSelect>());
    root->onStateEnter.Invoke(root->GetStateOfType<StatePuzzleSelect>());
    EXPECT_EQ(panel->textField->text(),
              kHeading + "\nSunSystem: sun system data not set..\nPlanet: planet data not set...");

    // Without a text field the label is only kept.
    panel->textField.Reset();
    // With the text field gone the result is read from textString. Entering the planet selection
    // again must drop the planet line, which shows that the kept text is still updated.
    root->onStateEnter.Invoke(root->GetStateOfType<StatePlanetSelect>());
    EXPECT_EQ(panel->textString(), kHeading + "\nSunSystem: sun system data not set..");
}

TEST_F(DebugMenuAids, AProgressButtonSetsDebugProgressAndReturnsToTheViewItCameFrom) {
    GameHandler* root = PlaceRoot();
    const System a = MakeSystem("A"), b = MakeSystem("B"), c = MakeSystem("C");
    ProgressHandler* store = CreateStore([&](ProgressHandler& s) {
        // Begins with the save file, so that the check for DebugProgress at the end proves that
        // the button changed it.
        s.gameSaveType = ProgressTest::SaveType::SaveFile;
        // The order of the rows matters: the button completes systems from the front of this list,
        // here A and B, and leaves C at 0.
        for (const System& sys : {a, b, c}) s.debugSystemUnlockSettings.push_back({Ref<SunSystem>(sys.system), 0});
    });

    GameObject* go = world.Create("Button");
    go->AddComponent<RectTransform>();
    auto* button = go->AddComponent<UIGameStateButton>();
    button->textField = Ref<Text>(MakeLabel());
    button->button = Ref<UI::ZephynUIButton>(go->AddComponent<UI::ZephynUIButton>());
    // Init(2) gives the button its count; the label and the tap binding checked below are there
    // once it has returned.
    button->Init(2);
    EXPECT_EQ(button->textField->text(), "2 systems completed");
    // The loop below calls the binding directly, so the test must stop here if it is empty.
    ASSERT_TRUE(button->button->onTapDown);

    struct Case {
        const char* label;
        std::function<void()> from;
        Heddlow::StateMachine::StateBase* back;
    };
    // The galaxy and the planet selection are views that the button returns to. The title is not,
    // so the third case stays in the debug menu.
    const Case cases[] = {
        {"from the galaxy", [&] { root->ChangeState<StateSunSelect>(); }, root->GetStateOfType<StateSunSelect>()},
        {"from the planet selection", [&] { root->ChangeState<StatePlanetSelect>(); },
         root->GetStateOfType<StatePlanetSelect>()},
        {"from elsewhere", [&] { root->ChangeState<StateGameTitle>(); }, root->GetStateOfType<StateDebugMenu>()},
    };
    for (const Case& c : cases) {
        c.from();
        // Entered straight from the state under test, so that this state is the one the debug menu
        // was opened from.
        root->ChangeState<StateDebugMenu>();
        // Cleared for each case, so the count of one belongs to this press and not to an earlier
        // one.
        world.logs().Clear();
        button->button->onTapDown();
        EXPECT_EQ(root->GetCurrentState(), c.back) << c.label;
        EXPECT_EQ(world.logs().Count("2 systems completed"), 1) << c.label;
    }
    EXPECT_EQ(store->CurrentGameSaveType(), ProgressTest::SaveType::DebugProgress);
    // Still three rows after three presses: the button overwrites the existing entries and does
    // not append new ones.
    ASSERT_EQ(store->debugSystemUnlockSettings.size(), 3u);
    // The value is set and not added up, so three presses leave 18 and not 54.
    EXPECT_EQ(store->debugSystemUnlockSettings[0].progressInSystem, 18);
    EXPECT_EQ(store->debugSystemUnlockSettings[1].progressInSystem, 18);
    EXPECT_EQ(store->debugSystemUnlockSettings[2].progressInSystem, 0);
}

}  // namespace
