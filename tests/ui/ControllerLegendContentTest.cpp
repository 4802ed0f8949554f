// The demo pack's controller legends in the game scene: every authored record finds its state
// there, the lines are the authored ones, and a state's legend comes up on entering it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameSceneWorld.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/statemachine/StateBase.h"
#include "ui/LegendPanel.h"
#include "ui/UIGroupSwitch.h"

using namespace Engine;
using Zephyn::UI::UIGroupSwitch;

namespace {

// Frame time handed to both scene loads, 30 frames a second.
constexpr float kDt = 1.0f / 30.0f;

// Loads the game scene and checks the legend panels that its one UIGroupSwitch makes in Init. Each
// panel refers to the state object it belongs to, and the tests use that reference to go from a
// state to its panel. The last test runs on the plain scene world instead, because it has to make
// its panels before the game scene is loaded.
class ControllerLegendContent : public GameSceneWorld {
protected:
    void SetUp() override {
        // A fatal assertion only leaves the function it stands in; the wrapper makes a failed load
        // end SetUp too, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(LoadGameScene(2, kDt));
        const auto groups = Object::FindObjectsOfType<UIGroupSwitch>(true);
        ASSERT_EQ(groups.size(), 1u);
        group = groups.front();
        group->Init();
    }

    // Gives null when there is no such state and also when there are several, so an ambiguous
    // scene fails the caller's assertion instead of picking one at random.
    template <class T>
    T* State() {
        const auto states = Object::FindObjectsOfType<T>(true);
        return states.size() == 1 ? states.front() : nullptr;
    }
    // Compares the state object itself, not its type, and passes over empty references; null when
    // no panel belongs to the state.
    Zephyn::UI::Switch::LegendPanel* LegendOf(Heddlow::StateMachine::StateBase* state) {
        for (const auto& ref : group->LegendPanels())
            if (ref && ref->stateType.get() == state) return ref.get();
        return nullptr;
    }

    UIGroupSwitch* group = nullptr;
};

TEST_F(ControllerLegendContent, EveryRecordFindsItsStateInTheGameScene) {
    // One panel for each authored object: none may be dropped on the way.
    ASSERT_EQ(group->LegendPanels().size(), group->legendPanelObjects.size());
    std::map<std::string, size_t> lines;
    for (const auto& ref : group->LegendPanels()) {
        ASSERT_TRUE(ref);
        ASSERT_TRUE(ref->stateType) << "a legend record names no state of the game scene";
        // Must come before the assignment below, which creates the entry and would make the count
        // 1 for every state.
        EXPECT_EQ(lines.count(std::string(ref->stateType->GetTypeName())), 0u) << "two legends for one state";
        lines[std::string(ref->stateType->GetTypeName())] = ref->Items().size();
    }
    EXPECT_EQ(lines["Zephyn.StateGameTitle"], 1u);
    EXPECT_EQ(lines["Zephyn.StateSunSelect"], 3u);
    EXPECT_EQ(lines["Zephyn.GameStates.StatePuzzleSolving"], 3u);
    // Only states the player drives with the pad have one.
    EXPECT_EQ(lines.count("Zephyn.StateSettings"), 0u);
    EXPECT_EQ(lines.count("Zephyn.GameStates.StatePuzzleComplete"), 0u);

    ASSERT_EQ(group->pushLegendDatas.size(), 2u);
    EXPECT_FALSE(group->pushLegendDatas[0].IsSameRecord(group->pushLegendDatas[1]));
    // Covers the scene load and Init as well, since the log has been collecting from the start.
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 0);
}

TEST_F(ControllerLegendContent, AStatesLegendComesUpAfterItsDelayAndThePushLinesLandOnPuzzleSolving) {
    auto* sunSelect = State<Zephyn::StateSunSelect>();
    ASSERT_TRUE(sunSelect);
    Zephyn::UI::Switch::LegendPanel* legend = LegendOf(sunSelect);
    ASSERT_TRUE(legend);
    EXPECT_FALSE(legend->gameObject()->activeSelf());
    group->ShowLegendForState(sunSelect, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s bring it to 0.6 s and past it.
    world.AdvanceSeconds(0.4f);
    EXPECT_FALSE(legend->gameObject()->activeSelf());
    world.AdvanceSeconds(0.2f);
    EXPECT_TRUE(legend->gameObject()->activeSelf());

    Zephyn::UI::Switch::LegendPanel* solving = LegendOf(State<Zephyn::GameStates::StatePuzzleSolving>());
    ASSERT_TRUE(solving);
    const size_t authored = solving->Items().size();
    group->AddControllerPushLegendItem(0);
    group->AddControllerPushLegendItem(1);
    // There are two push records, 0 and 1, so index 2 is out of range and must add nothing: three
    // authored lines become five, not six.
    group->AddControllerPushLegendItem(2);
    EXPECT_EQ(solving->Items().size(), authored + 2);
    EXPECT_EQ(legend->Items().size(), 3u) << "other legends keep their lines";
}

// A layout set up before the game scene is there finds its states once the scene has loaded.
using ControllerLegendLateScene = GameSceneWorld;

TEST_F(ControllerLegendLateScene, LegendsMadeBeforeTheSceneFindTheirStatesAfterIt) {
    ASSERT_NO_FATAL_FAILURE(LoadStartUp());
    auto* source = Assets::Load<GameObject>("ui/LayoutController.prefab.json");
    ASSERT_TRUE(source);
    GameObject* copy = Instantiate(source);
    copy->SetActive(true);
    auto* early = copy->GetComponent<UIGroupSwitch>();
    early->Init();
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(early->LegendPanels().empty());
    // No state exists yet, so every reference is still empty; the panels have to look again later.
    for (const auto& ref : early->LegendPanels()) EXPECT_FALSE(ref->stateType);

    LoadMainScene(2, kDt);
    const auto states = Object::FindObjectsOfType<Zephyn::StateSunSelect>(true);
    ASSERT_EQ(states.size(), 1u);
    // The lookup must succeed here although Init ran before the scene came. The delay is zero, and
    // the two frames after it let the legend come up.
    early->ShowLegendForState(states.front(), 0.0f);
    world.StepFrames(2);
    int shown = 0;
    for (const auto& ref : early->LegendPanels())
        if (ref->gameObject()->activeSelf()) {
            ++shown;
            EXPECT_EQ(ref->stateType.get(), states.front());
        }
    // Together with the check in the loop this means that the requested state's legend is up and
    // no other.
    EXPECT_EQ(shown, 1);
}

}  // namespace
