// Opening the credits from the settings silences the view the settings were opened from: the
// galaxy's ambience or the planet's music; from anywhere else nothing is stopped.
#include <gtest/gtest.h>

#include "audio/AudioEventTrigger.h"
#include "engine/content/ScriptableObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UICreditsPanel.h"
#include "ui/UIGroupBase.h"
#include "world/Planet.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::UI;

namespace {

// Counts how often the galaxy's ambience is told to stop, and so makes the stop visible without
// any sound; the planet answers for itself through MusicStopped. The fixture moves through a view
// and the settings, then opens the credits from a group, and each test checks both sounds: the one
// that should stop and the one that should not. The event hands back no holders, as nothing is
// really playing.
class StopCountingEvent : public AudioSystem::AudioBaseEvent {
    ZE_OBJECT(StopCountingEvent, "Tests.CreditsStopCountingEvent", AudioSystem::AudioBaseEvent)

public:
    std::vector<Holder*> OnStop(AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++stops;
        return {};
    }
    int stops = 0;
};

class CreditsMusic : public ::testing::Test {
protected:
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        world.Create("Input")->AddComponent<Heddlow::InputHandler>();
        GameObject* rootObject = world.Create("GameHandler");
        galaxy = world.Create("StateSunSelect", rootObject->transform())->AddComponent<StateSunSelect>();
        world.Create("StatePuzzleSelect", rootObject->transform())->AddComponent<GameStates::StatePuzzleSelect>();
        world.Create("StateGameTitle", rootObject->transform())->AddComponent<StateGameTitle>();
        world.Create("StateSettings", rootObject->transform())->AddComponent<StateSettings>();
        // Comes after the four states, which are its children and must be there when it wakes.
        root = rootObject->AddComponent<GameHandler>();
        world.Step();

        auto* cue = ScriptableObject::CreateInstance<AudioSystem::AudioEventTrigger>();
        ambience = ScriptableObject::CreateInstance<StopCountingEvent>();
        // The cue passes a stop on to its events, which is how stopping spaceAmbientTrigger ends
        // up in the counter.
        cue->playEvents.emplace_back(ambience);
        galaxy->spaceAmbientTrigger = Ref<AudioSystem::AudioEventTrigger>(cue);
        planet = world.Create("Planet")->AddComponent<Planet>();
        // A planet is in focus in every test unless it is cleared, so a planet whose music plays
        // on was spared because of the view, not for want of a planet.
        root->SetCurrentPlanet(planet);

        GameObject* go = world.Create("Group");
        go->AddComponent<RectTransform>();
        group = go->AddComponent<UIGroupBase>();
        GameObject* panelObject = world.Create("Credits", go->transform());
        panelObject->AddComponent<RectTransform>();
        credits = panelObject->AddComponent<UICreditsPanel>();
        credits->creditsRect = Ref<RectTransform>(world.Create("Content", panelObject->transform())->AddComponent<RectTransform>());
        group->creditsPanel = Ref<UICreditsPanel>(credits);
        // The panel starts closed; ShowCredits opens it.
        panelObject->SetActive(false);
    }

    // The settings opened over a view, then the credits over the settings.
    template <class View>
    void OpenCreditsFrom() {
        // The order matters: the view has to be the state just before the settings, since that is
        // what decides which sound stops. ShowCredits comes last, with the settings current.
        root->ChangeState<View>();
        root->ChangeState<StateSettings>();
        group->ShowCredits();
    }

    Testing::TestWorld world;
    GameHandler* root = nullptr;
    StateSunSelect* galaxy = nullptr;
    Planet* planet = nullptr;
    StopCountingEvent* ambience = nullptr;
    UIGroupBase* group = nullptr;
    UICreditsPanel* credits = nullptr;
};

TEST_F(CreditsMusic, OverTheGalaxysSettingsTheAmbienceStops) {
    OpenCreditsFrom<StateSunSelect>();
    EXPECT_EQ(ambience->stops, 1);
    // The planet is in focus here too, yet its music goes on, because the settings were opened
    // over the galaxy.
    EXPECT_FALSE(planet->MusicStopped());
}

TEST_F(CreditsMusic, OverThePlanetViewsSettingsThePlanetsMusicStops) {
    OpenCreditsFrom<GameStates::StatePuzzleSelect>();
    EXPECT_TRUE(planet->MusicStopped());
    // The reverse case: the ambience cue is set but is left alone.
    EXPECT_EQ(ambience->stops, 0);
}

TEST_F(CreditsMusic, OverTheTitlesSettingsNothingIsStopped) {
    OpenCreditsFrom<StateGameTitle>();
    EXPECT_FALSE(planet->MusicStopped());
    EXPECT_EQ(ambience->stops, 0);
    // Without a planet in focus the planet view's settings stop nothing either.
    root->ClearCurrentPlanet();
    // Closes the credits of the first half, so the second ShowCredits is a fresh opening. The
    // planet object itself lives on and can still be asked about its music.
    credits->Hide();
    OpenCreditsFrom<GameStates::StatePuzzleSelect>();
    EXPECT_FALSE(planet->MusicStopped());
}

}  // namespace
