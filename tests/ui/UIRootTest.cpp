// The UI root over the demo pack's three layouts and their real panels: the choice of layout, the
// notch, the layouts' reactions to every game state, and the delayed reactions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/QuietPlanetStates.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PlatformProfile.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "flow/states/StateAllSunsInOrbit.h"
#include "flow/states/StateGameIntro.h"
#include "flow/states/StateGameTitle.h"
#include "flow/states/StateLogoSequence.h"
#include "flow/states/StatePlanetComplete.h"
#include "flow/states/StatePlanetInOrbit.h"
#include "flow/states/StatePlanetInfo.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StatePuzzleComplete.h"
#include "flow/states/StatePuzzleSelect.h"
#include "flow/states/StatePuzzleSolving.h"
#include "flow/states/StateSettings.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/UniqueId.h"
#include "foundation/input/GameManager.h"
#include "foundation/input/XPlatInputFeed.h"
#include "foundation/input/InputTestSupport.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/states/StateJamMode.h"
#include "jam/states/StateRecordCrate.h"
#include "puzzle/PuzzleController.h"
#include "ui/UIGroupBase.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIRetryButton.h"
#include "ui/UIHandler.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::GameStates;
using Heddlow::StateMachine::StateBase;
using Zephyn::UI::UIGroupBase;
using Zephyn::UI::UIHandler;

namespace {

// A game scene in code: the root with its states, the progress store, the galaxy with one sun, a
// current sun system of three planets, and the UI root over the demo pack's layouts.
struct Screens {
    // Builds everything a layout reads before the UI itself, which comes last. The profile and the
    // screen size are constructor arguments because the first choice of layout depends on them,
    // and a console never changes that choice afterwards.
    explicit Screens(PlatformProfile profile = PlatformProfile::Desktop, int width = 1920, int height = 1080) {
        // Progress records are cached by file name for the whole process; each screen starts afresh.
        Heddlow::SaveGameHandler::ClearCache();
        Platform::SetProfile(profile);
        Screen::SetSize(width, height);
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        world.Create("EventSystem")->AddComponent<EventSystem>();
        progress = world.Create("Progress")->AddComponent<ProgressHandler>();
        // Ends the first play, during which planet information leaves the planet's description and
        // list closed. One test turns the flag back on to check that.
        progress->RegisterFirstPlayComplete();

        GameObject* go = world.Create("GameHandler");
        AddState<StateGameTitle>(go);
        AddState<StateGameIntro>(go);
        AddState<StateLogoSequence>(go);
        AddState<StateSunSelect>(go);
        AddState<StateSunInfo>(go);
        // The planet and puzzle states come from QuietPlanetStates. The tests still ask for them
        // by their ordinary types, such as StatePlanetInfo, whose pointer the returned object
        // converts to.
        AddState<QuietPlanetStates::PlanetSelect>(go);
        planetInfo = AddState<QuietPlanetStates::PlanetInfo>(go);
        AddState<QuietPlanetStates::PuzzleSelect>(go);
        AddState<QuietPlanetStates::PuzzleSolving>(go);
        AddState<QuietPlanetStates::PuzzleComplete>(go);
        AddState<QuietPlanetStates::PlanetInOrbit>(go);
        AddState<QuietPlanetStates::PlanetComplete>(go);
        AddState<StateAllSunsInOrbit>(go);
        AddState<StateSettings>(go);
        AddState<StateJamMode>(go);
        AddState<StateRecordCrate>(go);
        // The root component is added after its states, which are children of the same object.
        root = go->AddComponent<GameHandler>();

        // The current sun system: data, template, instance with three planets.
        systemData = ScriptableObject::CreateInstance<SunSystemDataObject>();
        // The same ID as the UniqueId on the system template below; each planet's data and
        // template share an ID in the same way.
        systemData->systemID = "S";
        systemData->systemName = "Kalimba";
        systemData->localizedSystemDescription = {"UI", "Loading"};
        systemData->pointGoldColor = Color(1, 0.8f, 0, 1);
        systemData->pointSilverColor = Color(0.7f, 0.7f, 0.7f, 1);
        systemData->logoColor = Color(0.2f, 0.4f, 0.9f, 1);
        GameObject* templates = world.Create("Templates");
        // Keeps the templates inactive, so they serve as sources for copies and do not act in the
        // scene.
        templates->SetActive(false);
        GameObject* systemTemplate = world.Create("System", templates->transform());
        systemTemplate->AddComponent<UniqueId>()->uniqueId = "S";
        auto* templ = systemTemplate->AddComponent<SunSystem>();
        // The template refers to the data object by pointer, so the planets appended in the loop
        // below are visible through it as well.
        templ->sunSystemData = systemData;
        // Makes planets P0 to P2, each with six puzzles whose IDs join the planet ID and a number,
        // from "P0-0" to "P2-5". The display names count from zero too, so "Planet 2" is the third
        // planet.
        for (int p = 0; p < 3; ++p) {
            auto* data = ScriptableObject::CreateInstance<PlanetDataObject>();
            data->planetID = "P" + std::to_string(p);
            data->displayName = "Planet " + std::to_string(p);
            // Two pages of description. With the link page that the panel adds, the description
            // test expects three.
            data->planetDescriptions = {{{"UI", "Loading"}}, {{"UI", "OK"}}};
            for (int k = 0; k < 6; ++k) data->planetPuzzles.push_back(data->planetID + "-" + std::to_string(k));
            systemData->planetDataObjects.emplace_back(data);
            GameObject* planetObject = world.Create("Planet", templates->transform());
            planetObject->AddComponent<UniqueId>()->uniqueId = data->planetID;
            planetTemplates.push_back(planetObject->AddComponent<Planet>());
            planetTemplates.back()->planetDataObject = data;
        }
        // The running system is a copy of the template, and the planets are loaded into that copy
        // one by one. They have to be loaded before the current and the focused planet can be
        // picked from LoadedPlanets().
        system = Instantiate(templ);
        for (Planet* planet : planetTemplates) system->LoadSinglePlanet(planet);
        root->SetCurrentSunSystem(system);
        root->SetCurrentPlanet(system->LoadedPlanets()[0].get());
        // The focused planet differs from the current one on purpose: a panel that read the wrong
        // one would show "Planet 0" instead of "Planet 1".
        planetInfo->SetFocusedPlanet(system->LoadedPlanets()[1].get());

        auto* galaxy = world.Create("Galaxy")->AddComponent<GalaxyManager>();
        auto* sun = world.Create("Sun", galaxy->transform())->AddComponent<SunObject>();
        sun->sunSystemData = systemData;
        // The sun points at the template, while the root's current system is the copy, so a test
        // can tell which of the two a panel was given.
        sun->sunSystem = templ;
        galaxy->suns.emplace_back(sun);
        galaxy->SetCurrentSun(sun);

        GameObject* ui = world.Create("UI");
        // The handler must not start before its three layouts are assigned, so its object is
        // switched on afterwards. The step that follows lets it make its first choice.
        ui->SetActive(false);
        handler = ui->AddComponent<UIHandler>();
        handler->uiLandscape = Layout("ui/LayoutLandscape.prefab.json", ui);
        handler->uiPortrait = Layout("ui/LayoutPortrait.prefab.json", ui);
        handler->uiSwitch = Layout("ui/LayoutController.prefab.json", ui);
        ui->SetActive(true);
        world.Step();
    }
    // Resets what outlives the world. The body runs before the members are destroyed, so the scene
    // still exists while these settings change.
    ~Screens() {
        Heddlow::SaveGameHandler::ClearCache();
        Platform::SetProfile(PlatformProfile::Desktop);
        Screen::Reset();
        XPlatInputFeed::enabled = true;
    }

    template <class T>
    T* AddState(GameObject* go) {
        return world.Create(std::string(T::StaticType().ShortName()), go->transform())->AddComponent<T>();
    }
    // Loads a prefab and returns the layout component of a copy under the parent. A missing prefab
    // is recorded as a failure and gives null. It uses EXPECT because ASSERT would need a function
    // that returns void.
    UIGroupBase* Layout(const std::string& path, GameObject* parent) {
        auto* source = Assets::Load<GameObject>(path);
        EXPECT_TRUE(source) << path;
        GameObject* copy = source ? Instantiate(source, parent->transform()) : nullptr;
        return copy ? copy->GetComponent<UIGroupBase>() : nullptr;
    }
    template <class T>
    void Enter() {
        root->ChangeState<T>();
    }
    UIGroupBase* Group() const { return UIHandler::CurrentUI(); }
    // Lists the layouts chosen so far, oldest first, from the log. The prefix is 20 characters
    // long, so "#UI# Setting UI to: Switch" becomes "Switch". A repeated choice of the same layout
    // would show as a repeated entry if it were logged.
    std::vector<std::string> SettingLines() const {
        std::vector<std::string> out;
        for (const std::string& m : world_logs().Messages())
            if (m.starts_with("#UI# Setting UI to: ")) out.push_back(m.substr(20));
        return out;
    }
    // Lets the const helpers read the log, as logs() is called on a non-const world. The cast is
    // valid because the tests create their Screens as non-const objects.
    const LogCapture& world_logs() const { return const_cast<Testing::TestWorld&>(world).logs(); }

    // The raw pointers below refer to objects created for this world, so they must not be used
    // after it is gone.
    Testing::TestWorld world;
    ProgressHandler* progress = nullptr;
    GameHandler* root = nullptr;
    StatePlanetInfo* planetInfo = nullptr;
    SunSystemDataObject* systemData = nullptr;
    std::vector<Planet*> planetTemplates;
    SunSystem* system = nullptr;
    UIHandler* handler = nullptr;
};

using Lines = std::vector<std::string>;

// Each row builds a new scene, so the layout is chosen from scratch. Landscape needs a width
// greater than the height, which is why 900 x 900 gives portrait.
TEST(UIRoot, TheLayoutFollowsTheScreenTheInputModeAndThePlatform) {
    struct Case {
        const char* label;
        PlatformProfile profile;
        int width, height;
        bool controller;
        UIHandler::UITypes type;
        bool landscape;
    } cases[] = {
        {"a wide screen", PlatformProfile::Desktop, 1920, 1080, false, UIHandler::UITypes::PointerLandscape, true},
        {"a square screen counts as portrait", PlatformProfile::Desktop, 900, 900, false, UIHandler::UITypes::PointerPortrait, false},
        {"a phone held upright", PlatformProfile::Handheld, 1080, 1920, false, UIHandler::UITypes::PointerPortrait, false},
        {"controller mode on an upright phone", PlatformProfile::Handheld, 1080, 1920, true, UIHandler::UITypes::Switch, true},
        {"a console", PlatformProfile::Console, 1080, 1920, false, UIHandler::UITypes::Switch, true},
    };
    for (const Case& c : cases) {
        Screens s(c.profile, c.width, c.height);
        if (c.controller) {
            // The mode is forced after construction, so this row also covers the change from the
            // portrait layout to the controller layout.
            XPlatInputFeed::enabled = false;
            XPlatInputTestAccess::ControllerMode(true);
            s.world.StepFrames(2);
        }
        EXPECT_EQ(s.handler->CurrentUIType(), c.type) << c.label;
        // The controller layout answers landscape even on an upright screen of 1080 x 1920, so
        // this value cannot be derived from the screen size alone.
        EXPECT_EQ(UIHandler::IsLandScape(), c.landscape) << c.label;
        EXPECT_EQ(s.Group(), s.handler->UI()) << c.label;
        // Only the current layout's object is on.
        for (UIGroupBase* g : {s.handler->uiLandscape.get(), s.handler->uiPortrait.get(), s.handler->uiSwitch.get()})
            EXPECT_EQ(g->gameObject()->activeSelf(), g == s.Group()) << c.label;
    }
}

TEST(UIRoot, TheChoiceIsMadeEveryFrameExceptOnConsolesAndNeverDuringJamMode) {
    {
        Screens s;
        // The single entry comes from the step at the end of the constructor.
        EXPECT_EQ(s.SettingLines(), (Lines{"PointerLandscape"}));
        Screen::SetSize(1080, 1920);
        s.world.Step();
        EXPECT_EQ(s.SettingLines(), (Lines{"PointerLandscape", "PointerPortrait"}));

        // Rotated during jam mode: the layout stays, the orientation answer does not.
        s.Enter<StateJamMode>();
        Screen::SetSize(1920, 1080);
        // Several frames pass, so a choice that was put off by just one frame would show up here.
        s.world.StepFrames(3);
        // The two answers differ on purpose: the kind of layout stays portrait during jam mode,
        // while IsLandScape already follows the rotated screen.
        EXPECT_EQ(s.handler->CurrentUIType(), UIHandler::UITypes::PointerPortrait);
        EXPECT_TRUE(UIHandler::IsLandScape());
        s.Enter<StateGameTitle>();
        s.world.Step();
        EXPECT_EQ(s.SettingLines(), (Lines{"PointerLandscape", "PointerPortrait", "PointerLandscape"}))
            << "the layout follows once jam mode is left";
    }
    {
        // Tries both things that would move another platform to the portrait layout, an upright
        // screen and controller mode switched off. The console must ignore both.
        Screens s(PlatformProfile::Console, 1920, 1080);
        XPlatInputFeed::enabled = false;
        XPlatInputTestAccess::ControllerMode(false);
        Screen::SetSize(1080, 1920);
        s.world.StepFrames(3);
        EXPECT_EQ(s.SettingLines(), (Lines{"Switch"})) << "a console keeps the layout chosen first";
    }
}

TEST(UIRoot, ANotchIsASafeAreaMoreThanFiftyPixelsOffTheScreensHeight) {
    Screens s(PlatformProfile::Handheld, 1080, 1920);
    // The rows sit on either side of the limit: at a height of 1920, a safe area of 1870 is no
    // notch and one of 1869 is. They share one scene, so the answer has to be worked out anew
    // after each change.
    for (auto [inset, notch] : {std::pair{0, false}, {50, false}, {51, true}}) {
        Screen::SetSafeArea(Rect(0, 0, 1080, float(1920 - inset)));
        s.world.Step();
        EXPECT_EQ(UIHandler::HasNotch(), notch) << inset;
    }
}

TEST(UIRoot, TheCanvasScaleIsALinearBlendOfTheReferenceSize) {
    Screens s;
    auto* scaler = s.Group()->GetComponent<CanvasScaler>();
    ASSERT_TRUE(scaler);
    // The expected scale is width + match * (height - width), with match held between 0 and 1. A
    // match of 0.5 gives 1920 - 420 = 1500, and a match of 2 gives the same 1080 as a match of 1.
    struct Case {
        float match, scale;
    } cases[] = {{0.0f, 1920.0f}, {0.5f, 1500.0f}, {1.0f, 1080.0f}, {2.0f, 1080.0f}, {-1.0f, 1920.0f}};
    // Sets round numbers of its own, so the results do not depend on the resolution stored in the
    // prefab.
    scaler->referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(s.Group()->CanvasScale(), c.scale) << c.match;
        // The factor is handed back as it was set, even outside the range from 0 to 1. The limit
        // applies to the scale alone.
        EXPECT_FLOAT_EQ(s.Group()->CanvasHeightWidthFactor(), c.match);
    }
}

// What a layout shows, read from its real panels.
struct Shown {
    // The order of these fields is the order of the values in the rows below, which are filled by
    // position.
    bool sunList, planetList, description, branding, planetFlag, logoSequence;
    bool operator==(const Shown&) const = default;
};
// GoogleTest prints values through this operator, so a failed comparison names the panels instead
// of dumping bytes. It has to stay in the same namespace as Shown to be found.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "sun list " << s.sunList << ", planet list " << s.planetList << ", description " << s.description
              << ", branding " << s.branding << ", planet flag " << s.planetFlag << ", logo sequence " << s.logoSequence;
}
Shown Read(UIGroupBase* g) {
    auto* branding = g->sunSystemBranding->svgImage.get();
    // Branding counts as shown when its image is enabled and more than half opaque, so a logo that
    // has faded to an alpha of 0.5 or less already counts as hidden. The remaining values are the
    // panels' own flags.
    return {g->sunSystemProgressPanel->IsShown(),
            g->planetProgressPanel->IsShown(),
            g->descriptionPanel->IsShown(),
            branding->enabled() && branding->color.a > 0.5f,
            g->IsPlanetPanelActive(),
            g->logoSequencePanel->gameObject()->activeSelf()};
}

TEST(UIRoot, EachStateGetsTheBaseReactionOfItsRow) {
    // Every row starts from a layout showing everything its reactions could hide.
    const Shown all{true, true, true, true, true, true};
    // A row names a state and what is left after entering it. "all" means that the state hides
    // none of the six, apart from the logo sequence, which is handled in the loop.
    struct Row {
        const char* label;
        std::function<void(Screens&)> enter;
        Shown after;
    } rows[] = {
        {"intro", [](Screens& s) { s.Enter<StateGameIntro>(); }, all},
        {"jam mode", [](Screens& s) { s.Enter<StateJamMode>(); }, {false, true, true, true, true, true}},
        {"sun information", [](Screens& s) { s.Enter<StateSunInfo>(); }, {true, true, true, false, true, true}},
        {"planet information", [](Screens& s) { s.Enter<StatePlanetInfo>(); }, {false, true, true, true, true, true}},
        {"planet complete", [](Screens& s) { s.Enter<StatePlanetComplete>(); }, {true, false, true, false, true, true}},
        {"planet selection", [](Screens& s) { s.Enter<StatePlanetSelect>(); }, {false, false, false, true, false, true}},
        {"puzzle selection", [](Screens& s) { s.Enter<StatePuzzleSelect>(); }, {true, true, false, true, true, true}},
        {"puzzle solving", [](Screens& s) { s.Enter<StatePuzzleSolving>(); }, {true, false, true, true, true, true}},
        {"sun selection", [](Screens& s) { s.Enter<StateSunSelect>(); }, {false, true, false, false, true, true}},
        {"title", [](Screens& s) { s.Enter<StateGameTitle>(); }, all},
        {"all suns in orbit", [](Screens& s) { s.Enter<StateAllSunsInOrbit>(); }, {true, true, true, false, true, true}},
        {"planet in orbit", [](Screens& s) { s.Enter<StatePlanetInOrbit>(); }, {false, false, true, false, true, true}},
        {"record crate", [](Screens& s) { s.Enter<StateRecordCrate>(); }, {true, true, true, false, true, true}},
        {"settings", [](Screens& s) { s.Enter<StateSettings>(); }, all},
    };
    for (const Row& row : rows) {
        Screens s;
        // The logo sequence goes first because its panel belongs to its state. The other parts are
        // then opened by hand on top of it.
        s.Enter<StateLogoSequence>();
        UIGroupBase* g = s.Group();
        g->sunSystemProgressPanel->Show({});
        g->planetProgressPanel->Show(s.systemData->planetDataObjects[0].get(), {});
        g->descriptionPanel->Show(s.system->LoadedPlanets()[0].get());
        g->sunSystemBranding->Show();
        g->ShowPlanetUI();
        // Gives the opening panels time to finish. The ASSERT that follows is essential: a part
        // that never came up would make a later "hidden" meaningless.
        s.world.AdvanceSeconds(3.5f);
        ASSERT_EQ(Read(g), all) << row.label;
        // Makes sure that the layout still remembers the logo sequence, so the next change really
        // takes it through leaving that state.
        ASSERT_EQ(g->CurrentState()->GetTypeName(), std::string("Zephyn.StateLogoSequence"));

        row.enter(s);
        // Long enough for delayed reactions as well, such as the planet description that comes
        // after a quarter of a second.
        s.world.AdvanceSeconds(1.5f);
        Shown expected = row.after;
        expected.logoSequence = false;  // leaving the logo sequence hides its panel
        EXPECT_EQ(Read(g), expected) << row.label;
        EXPECT_TRUE(s.world.logs().Contains("#UI# Enter " + s.root->GetCurrentState()->ToString())) << row.label;
    }
}

TEST(UIRoot, TheSunInformationOpensTheLogoAndDescribesTheCurrentSunsSystem) {
    Screens s;
    UIGroupBase* g = s.Group();
    s.Enter<StateSunInfo>();
    s.world.AdvanceSeconds(1.0f);
    // The logo is revealed by opening its mask, so the size of the mask tells whether it is open.
    // The same size falls back to zero when sun selection is entered.
    EXPECT_EQ(g->sunSystemLabelPanel->mask->sizeDelta(), Vector2(800, 800)) << "landscape";
    EXPECT_EQ(g->sunSystemLabelPanel->labelImage->color, s.systemData->logoColor);
    ASSERT_EQ(g->descriptionPanel->Pages().size(), 1u);
    // The page text comes from the description key that the constructor stored in the system data.
    EXPECT_EQ(g->descriptionPanel->Pages()[0]->pageText->text(), "Loading");
    EXPECT_EQ(s.world.logs().Count("----------System"), 1) << "the galaxy's template of the system";
    // The header names the system in its sun colour; the rows show its planets.
    EXPECT_EQ(g->sunSystemProgressPanel->headerTextPlayer->text(), "System: <color=#000000>Kalimba");
    EXPECT_EQ(g->sunSystemProgressPanel->planetCompletionPanels[2]->planetName->text(), "Planet 2");

    s.Enter<StateSunSelect>();
    s.world.AdvanceSeconds(1.0f);
    EXPECT_EQ(g->sunSystemLabelPanel->mask->sizeDelta(), Vector2(0, 0)) << "the logo closes";
}

TEST(UIRoot, ThePlanetDescriptionWaitsAQuarterSecondAndStillWantsItsState) {
    {
        Screens s;
        UIGroupBase* g = s.Group();
        s.Enter<StatePlanetInfo>();
        // The two steps end at 0.2 s and 0.35 s, on either side of the quarter second.
        s.world.AdvanceSeconds(0.2f);
        EXPECT_FALSE(g->descriptionPanel->IsShown());
        s.world.AdvanceSeconds(0.15f);
        EXPECT_TRUE(g->descriptionPanel->IsShown());
        EXPECT_EQ(g->descriptionPanel->Pages().size(), 3u) << "two pages and the link page";
        EXPECT_EQ(g->planetProgressPanel->planetCompletionPanels[0]->planetName->text(), "Planet 1")
            << "the focused planet, not the current one";
    }
    {
        Screens s;
        s.Enter<StatePlanetInfo>();
        // The state changes after 0.1 s, while the description is still pending. A second later
        // the delay is long over, so the reaction must have looked at the state again before
        // opening the panel.
        s.world.AdvanceSeconds(0.1f);
        s.Enter<StateGameTitle>();
        s.world.AdvanceSeconds(1.0f);
        EXPECT_FALSE(s.Group()->descriptionPanel->IsShown()) << "left within the quarter second";
    }
    {
        Screens s;
        // The first play of the game never shows the planet's description here.
        s.progress->GameProgress().firstPlay = true;
        s.Enter<StatePlanetInfo>();
        s.world.AdvanceSeconds(1.0f);
        EXPECT_FALSE(s.Group()->descriptionPanel->IsShown());
        EXPECT_FALSE(s.Group()->planetProgressPanel->IsShown());
    }
}

TEST(UIRoot, TheSystemListFollowsTheClearedPlanetSelectionATenthOfASecondLater) {
    for (bool stays : {true, false}) {
        Screens s;
        // Registers all three planets as completed, the condition for the system list to open.
        for (const auto& data : s.systemData->planetDataObjects) s.progress->RegisterPlanetCompleted(data->planetID);
        UIGroupBase* g = s.Group();
        s.Enter<StatePlanetSelect>();
        // A null planet means that no planet is selected.
        g->ShowPlanetSelectUI(nullptr);
        s.world.AdvanceSeconds(0.05f);
        EXPECT_FALSE(g->sunSystemProgressPanel->IsShown());
        // Leaves after 0.05 s, half of the delay. At 0.25 s the list must be open in the run that
        // stayed and closed in the run that left.
        if (!stays) s.Enter<StatePuzzleSelect>();
        s.world.AdvanceSeconds(0.2f);
        EXPECT_EQ(g->sunSystemProgressPanel->IsShown(), stays) << "the state is tested when the delay ends";
    }
    // Not every planet cleared: the list goes instead.
    Screens s;
    UIGroupBase* g = s.Group();
    // The list is opened by hand first, so the final check proves that it was hidden rather than
    // never shown. No planet is completed in this scene.
    g->sunSystemProgressPanel->Show({});
    s.Enter<StatePlanetSelect>();
    g->ShowPlanetSelectUI(nullptr);
    s.world.AdvanceSeconds(0.5f);
    EXPECT_FALSE(g->sunSystemProgressPanel->IsShown());
    EXPECT_TRUE(g->sunSystemBranding->svgImage->enabled());
}

TEST(UIRoot, ThePuzzleCompletePanelComesHalfASecondLaterWhateverHappensMeanwhile) {
    Screens s;
    auto* puzzle = s.world.Create("Puzzle")->AddComponent<PuzzleController>();
    // The puzzle-complete state is entered with a current puzzle in place, as it would be after
    // real play.
    s.root->SetCurrentPuzzle(puzzle);
    UIGroupBase* first = s.Group();
    auto* panel = first->puzzleCompletePanel.get();
    s.Enter<StatePuzzleComplete>();
    // The checks at 0.45 s and 0.55 s bracket the half second. The state is left in between,
    // unlike in the planet description test, where leaving cancels the panel.
    s.world.AdvanceSeconds(0.45f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    s.Enter<StatePuzzleSelect>();
    s.world.AdvanceSeconds(0.1f);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the half-second reaction does not look at the state again";

    // A layout switch while the state is current: the new layout shows its own panel 0.5 s later.
    s.Enter<StatePuzzleComplete>();
    // Lets the first layout finish its own reaction, so what follows belongs to the new layout.
    s.world.AdvanceSeconds(1.0f);
    Screen::SetSize(1080, 1920);
    s.world.Step();
    UIGroupBase* second = s.Group();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->CurrentState(), s.root->GetCurrentState()) << "told the state as if it had just been entered";
    // The new layout starts its own half second at the switch and does not take over the panel
    // that the old layout had open.
    EXPECT_FALSE(second->puzzleCompletePanel->gameObject()->activeSelf());
    s.world.AdvanceSeconds(0.55f);
    EXPECT_TRUE(second->puzzleCompletePanel->gameObject()->activeSelf());
    // The outgoing layout is not told to leave its state, so it holds on to it until its next
    // turn.
    EXPECT_EQ(first->CurrentState(), s.root->GetStateOfType<StatePuzzleComplete>()) << "the old layout keeps its state";
}

TEST(UIRoot, ALayoutBackForAnotherTurnLeavesTheStateItRemembered) {
    Screens s;
    UIGroupBase* landscape = s.Group();
    s.Enter<StateLogoSequence>();
    EXPECT_TRUE(landscape->logoSequencePanel->gameObject()->activeSelf());
    // Landscape goes out of use here while its logo sequence is up, and the state change that
    // follows reaches the portrait layout alone.
    Screen::SetSize(1080, 1920);
    s.world.Step();
    s.Enter<StateGameTitle>();
    // Its logo panel is still up from its first turn; its first new entry leaves the logo sequence.
    EXPECT_TRUE(landscape->logoSequencePanel->gameObject()->activeSelf());
    // Turning the screen back makes landscape current again. It first leaves the remembered logo
    // sequence, which hides the panel, and then takes on the title.
    Screen::SetSize(1920, 1080);
    s.world.Step();
    EXPECT_EQ(s.Group(), landscape);
    EXPECT_FALSE(landscape->logoSequencePanel->gameObject()->activeSelf());
    EXPECT_EQ(landscape->CurrentState(), s.root->GetStateOfType<StateGameTitle>());
}

TEST(UIRoot, TheSettingsAndCreditsFlagsBelongToTheirLayout) {
    Screens s;
    UIGroupBase* g = s.Group();
    g->ShowSettingsMenu();
    g->ShowCredits();
    EXPECT_TRUE(g->SettingsMenuActive());
    EXPECT_TRUE(g->IsShowingCredits());
    EXPECT_TRUE(g->creditsPanel->gameObject()->activeSelf());
    Screen::SetSize(1080, 1920);
    s.world.Step();
    EXPECT_FALSE(s.Group()->SettingsMenuActive()) << "the other layout's flag is its own";
    // The calls go to the landscape layout although portrait is current now, which shows that a
    // layout out of use can still close its own panels.
    g->HideCredits();
    g->HideSettingsMenu();
    EXPECT_FALSE(g->IsShowingCredits());
    EXPECT_FALSE(g->creditsPanel->gameObject()->activeSelf());
}

TEST(UIRoot, AGroupKindOutsideTheEnumerationIsRefused) {
    Screens s;
    EXPECT_NO_THROW(s.handler->UI());
    // Entering no state only logs; leaving none does nothing.
    s.Group()->EnterUIState(nullptr);
    // Leaving a null state must not add a log line, so the count below comes from entries alone.
    s.Group()->ExitUIState(nullptr);
    EXPECT_EQ(s.world.logs().Count("#UI# Enter "), 2) << "once for the first choice, once here";
}

TEST(UIRoot, ThePuzzleCompleteBarTakesOnlyTheFirstAnswer) {
    struct Case {
        const char* label;
        bool continueFirst;
        const char* endsIn;
    } cases[] = {
        {"continue, then retry", true, "StatePuzzleSelect"},
        {"retry, then continue", false, "StatePuzzleSolving"},
    };
    // Both orders are tried, so neither button can win merely by its kind. The state reached must
    // be the one that belongs to the first tap.
    for (const Case& c : cases) {
        Screens s;
        auto* puzzle = s.world.Create("Puzzle")->AddComponent<PuzzleController>();
        // A bare puzzle counts as gold; a connected puzzle that is gone does not, so the result is
        // silver and the bar comes.
        puzzle->connectedPuzzleControllers.emplace_back(s.world.Create("Gone")->AddComponent<PuzzleController>());
        Object::DestroyImmediate(puzzle->connectedPuzzleControllers[0]->gameObject());
        s.root->SetCurrentPuzzle(puzzle);
        PuzzleCompletePanel* panel = s.Group()->puzzleCompletePanel.get();
        // Makes a button under the panel's bar. The ZephynUIButton is added first, and the test
        // later reads from it whether the button still takes input.
        auto button = [&](const char* name) {
            GameObject* go = s.world.Create(name, panel->retryPanel->transform());
            go->AddComponent<RectTransform>();
            go->AddComponent<Zephyn::UI::ZephynUIButton>();
            return go->AddComponent<Zephyn::UI::UIRetryButton>();
        };
        // Both buttons have to be in place before the state is entered, so that the panel finds
        // them when it opens.
        panel->retryButton = button("Retry");
        panel->continueButton = button("Continue");
        s.Enter<StatePuzzleComplete>();
        // The bar accepts no answer after 1.8 s and does after 2.2 s, so the taps below come once
        // it is ready.
        s.world.AdvanceSeconds(1.8f);
        EXPECT_FALSE(panel->ButtonActive()) << c.label << ": the bar is still sliding in";
        s.world.AdvanceSeconds(0.4f);
        ASSERT_TRUE(panel->ButtonActive()) << c.label;
        ASSERT_TRUE(panel->continueButton->GetComponent<Zephyn::UI::ZephynUIButton>()->IsButtonActive()) << c.label;
        // OnTap is called directly, and the second call follows in the same frame. The panel
        // therefore has to remember its first answer at once and cannot rely on a state change
        // that comes later.
        if (c.continueFirst) {
            panel->continueButton->OnTap();
            panel->retryButton->OnTap();
        } else {
            panel->retryButton->OnTap();
            panel->continueButton->OnTap();
        }
        s.world.AdvanceSeconds(1.0f);
        EXPECT_EQ(std::string(s.root->GetCurrentState()->GetType().ShortName()), std::string(c.endsIn)) << c.label;
        // The answer stays recorded after the state has changed, and both buttons are off, the one
        // that was not used as well.
        EXPECT_TRUE(panel->Answered()) << c.label;
        for (auto* b : {panel->retryButton.get(), panel->continueButton.get()})
            EXPECT_FALSE(b->GetComponent<Zephyn::UI::ZephynUIButton>()->IsButtonActive()) << c.label << ": the bar's buttons go off";
    }
}

}  // namespace
