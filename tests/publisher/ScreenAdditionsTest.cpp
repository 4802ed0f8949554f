// The publisher's screen additions: the delayed hint and share buttons in real time, the hint
// picture of the current puzzle, the share request, the small panels and the game-centre link.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublisherFixture.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/GameCenter.h"
#include "engine/ui/Image.h"
#include "publisher/screen/YuvoIOSGameCenterManager.h"
#include "publisher/screen/YuvoManager.h"
#include "publisher/screen/YuvoPanels.h"
#include "puzzle/PuzzleController.h"
#include "world/Planet.h"

using namespace Engine;
using PublisherTest::Message;

namespace {

// Drives the hint and share buttons, the hint pictures, the small panels and the game-centre link
// through a simulated world. Set-up builds sprite lists of known lengths, and helpers then place a
// manager and enter a puzzle, in whichever order a test needs. Frames run only when a test steps
// the world, so a delayed button can be checked just before and just after it is due. The current
// puzzle is static state that outlives a test, so it is cleared after each one.
class ScreenAdditionsTest : public PublisherTest::PublisherFixture {
protected:
    void SetUp() override {
        PublisherFixture::SetUp();
        data = ScriptableObject::CreateInstance<ZephynTipsSpiritData>();
        // The lengths matter to the picture table: four POEPOE sprites make 3 the last valid
        // number and 7 out of range, while a list of two ends at 1.
        auto fill = [&](ZephynTipsSpiritData::Sprites& list, int count) {
            for (int i = 0; i < count; ++i) list.emplace_back(Sprite::Create(nullptr, Rect(), Vector2(0.5f, 0.5f)));
        };
        fill(data->KAMESprites, 1);
        fill(data->POEPOESprites, 4);
        fill(data->MPOPOMASprites, 2);
        fill(data->MACUSESprites, 2);
        fill(data->SEISprites, 2);
    }
    void TearDown() override { YuvoManager::CurrentPuzzle = nullptr; }

    // The manager as the scene authors it: an object "YuvoManager" with its buttons, switched off.
    YuvoManager* PlaceManager() {
        GameObject* go = world.Create(YuvoManager::ObjectName);
        // The object stays off while its fields are filled, so the manager already finds its
        // buttons and sprite data when it is switched on. Switching it on has to stay the last
        // step.
        go->SetActive(false);
        auto* manager = go->AddComponent<YuvoManager>();
        hint = world.Create("OpenTip");
        hint->SetActive(false);
        GameObject* shareObject = world.Create("Share");
        shareObject->SetActive(false);
        share = shareObject->AddComponent<Button>();
        manager->openTipButton = hint;
        manager->tapTapShareButton = share;
        manager->zephynTipsSpiritData = data;
        go->SetActive(true);
        return manager;
    }
    // A puzzle object under a planet object, named as instantiated planets and puzzles are.
    Zephyn::PuzzleController* Enter(const std::string& planetName, const std::string& puzzleName) {
        GameObject* planet = world.Create(planetName);
        planet->AddComponent<Zephyn::Planet>();
        // The puzzle hangs below the planet because the hint depends on both names.
        auto* puzzle = world.Create(puzzleName, planet->transform())->AddComponent<Zephyn::PuzzleController>();
        YuvoManager::CurrentPuzzle = puzzle;
        return puzzle;
    }
    bool HintShown() const { return hint->activeSelf(); }
    bool ShareShown() const { return share->gameObject()->activeSelf(); }

    ZephynTipsSpiritData* data = nullptr;
    GameObject* hint = nullptr;
    Button* share = nullptr;
};

TEST_F(ScreenAdditionsTest, TheButtonsShowInRealTimeEvenWhileTheGameIsPaused) {
    YuvoManager* manager = PlaceManager();
    EXPECT_EQ(YuvoManager::GetInstance(), manager);
    Enter("Planet_Kaelo2_Poepoe(Clone)", "Puzzle 3");
    // With game time stopped, the buttons can appear only if the delay counts unscaled time.
    Time::SetTimeScale(0.0f);
    // The puzzle selection asks three times in a row; the result is that of one request.
    for (int i = 0; i < 3; ++i) YuvoManager::GetInstance()->ShowTipButton();
    // Checks at 1.4 and at 1.4 + 0.2 = 1.6 seconds bracket the delay: nothing may show at the
    // first, and both buttons must show by the second.
    world.AdvanceSeconds(1.4f, 0.1f);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(ShareShown());
    world.AdvanceSeconds(0.2f, 0.1f);
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(ShareShown());
}

TEST_F(ScreenAdditionsTest, TheTutorialPlanetWithoutHintsShowsNoButton) {
    PlaceManager();
    Enter(YuvoManager::HintlessPlanet, "Puzzle 1");
    YuvoManager::GetInstance()->ShowTipButton();
    // Three seconds is about twice the delay, so a button still hidden here was refused and is not
    // just late.
    world.AdvanceSeconds(3.0f);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(ShareShown());
    // With no puzzle entered yet the buttons do show.
    YuvoManager::CurrentPuzzle = nullptr;
    YuvoManager::GetInstance()->ShowTipButton();
    world.AdvanceSeconds(1.6f);
    EXPECT_TRUE(HintShown());
}

TEST_F(ScreenAdditionsTest, HidingCancelsEveryPendingShowAndLeavesTheShareButton) {
    PlaceManager();
    Enter("Planet_Oryx1_Kame(Clone)", "Puzzle 0");
    YuvoManager* manager = YuvoManager::GetInstance();
    // Two requests half a second apart are both still waiting when the hide comes at 1.0 seconds.
    // Were only the newer one cancelled, the older would show the buttons at about 1.5 seconds,
    // within the wait that follows.
    manager->ShowTipButton();
    world.AdvanceSeconds(0.5f);
    manager->ShowTipButton();
    world.AdvanceSeconds(0.5f);
    manager->HideTipButton();
    world.AdvanceSeconds(3.0f);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(ShareShown());

    // Hiding does not block later requests: a fresh one runs its delay and shows both buttons. The
    // next hide then takes away the hint alone.
    manager->ShowTipButton();
    world.AdvanceSeconds(1.6f);
    manager->HideTipButton();
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(ShareShown());
}

TEST_F(ScreenAdditionsTest, TheHintPictureFollowsThePlanetAndThePuzzleNumber) {
    using Names = YuvoManager::PuzzleNames;
    struct Case {
        std::optional<Names> names;
        Sprite* expected;
    };
    // The planet name picks the list and the puzzle name the entry: "Puzzle 3" on the Poepoe
    // planet gives index 3, and the space before the digit is optional. A number past the end, or
    // none at all, gives null. On Japan 2 the closing letter counts instead, A for 0 and B for 1,
    // so "Puzzle0 B" gives entry 1. A planet that matches no list falls back to the first KAME
    // sprite, even for puzzle 1, whereas Japan 3 gives null.
    const Case cases[] = {
        {std::nullopt, data->KAMESprites[0]},
        {Names{"Planet_Kaelo2_Poepoe(Clone)", "Puzzle 3"}, data->POEPOESprites[3]},
        {Names{"Planet_Kaelo2_Poepoe(Clone)", "Puzzle0"}, data->POEPOESprites[0]},
        {Names{"Planet_Kaelo2_Poepoe(Clone)", "Puzzle 7"}, nullptr},
        {Names{"Planet_Kaelo2_Poepoe(Clone)", "Puzzle A"}, nullptr},
        {Names{"Planet_Oryx2_Mpopon(Clone)", "P1"}, data->MPOPOMASprites[1]},
        {Names{"Planet_Oryx3_Macuse(Clone)", "P1"}, data->MACUSESprites[1]},
        {Names{"Planet_Sato2_Japan 2(Clone)", "PlanetTutorial 3_Puzzle0 A"}, data->SEISprites[0]},
        {Names{"Planet_Sato2_Japan 2(Clone)", "PlanetTutorial 3_Puzzle0 B"}, data->SEISprites[1]},
        {Names{"Planet_Sato2_Japan 2(Clone)", "Puzzle 1"}, nullptr},
        {Names{"Planet_Sato3_Japan 3(Clone)", "Puzzle 0"}, nullptr},
        {Names{"Planet_Elsewhere(Clone)", "Puzzle 1"}, data->KAMESprites[0]},
        {Names{"", "Puzzle 1"}, data->KAMESprites[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names ? c.names->planet + " / " + c.names->puzzle : "no puzzle");
        EXPECT_EQ(YuvoManager::TipSpriteFor(data, c.names), c.expected);
    }
    // Missing sprite data yields no picture, even where the KAME sprite would otherwise be the
    // fallback.
    EXPECT_EQ(YuvoManager::TipSpriteFor(nullptr, std::nullopt), nullptr);
}

TEST_F(ScreenAdditionsTest, TheHintPanelShowsThePictureOfThePuzzleEnteredLast) {
    PlaceManager();
    GameObject* panel = world.Create("HintPanel");
    panel->SetActive(false);
    auto* setting = panel->AddComponent<YuvoTipAdsPanelSetting>();
    setting->tipsImage = world.Create("Image", panel->transform())->AddComponent<Image>();
    Button* back = world.Create("Back", panel->transform())->AddComponent<Button>();
    setting->backButton = back;

    Enter("Planet_Kaelo2_Poepoe(Clone)", "Puzzle 2");
    panel->SetActive(true);
    EXPECT_EQ(setting->tipsImage->sprite.get(), data->POEPOESprites[2].get());
    back->Press();
    EXPECT_FALSE(panel->activeSelf());
    // This name has no closing letter and so no picture; the reopened panel must drop the sprite
    // of the earlier puzzle.
    Enter("Planet_Sato2_Japan 2(Clone)", "Puzzle 4");
    panel->SetActive(true);
    EXPECT_EQ(setting->tipsImage->sprite.get(), nullptr);
}

TEST_F(ScreenAdditionsTest, TheShareButtonSendsTheShareRequest) {
    Channel(GameSetting::ChannelType::Android);
    PlaceManager();
    share->gameObject()->SetActive(true);
    share->Press();
    // Comparing the whole list also proves that one press sends exactly one message.
    EXPECT_EQ(Sent(), (std::vector<Message>{{33, R"({"funname":"TaptapShare"})"}}));
}

TEST_F(ScreenAdditionsTest, WithoutTheManagerObjectCallsDoNothing) {
    Enter("Planet_Kaelo2_Poepoe(Clone)", "Puzzle 3");
    // With no manager in the world the call still returns an object, the same one each time, so
    // callers need no null check.
    YuvoManager* standIn = YuvoManager::GetInstance();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(YuvoManager::GetInstance(), standIn);
    EXPECT_EQ(standIn->gameObject(), nullptr);
    standIn->ShowTipButton();
    standIn->HideTipButton();
    EXPECT_EQ(standIn->GetTipPanelSprite(), nullptr);
    world.AdvanceSeconds(2.0f);
    // A manager placed later is found.
    YuvoManager* placed = PlaceManager();
    EXPECT_EQ(YuvoManager::GetInstance(), placed);
}

TEST_F(ScreenAdditionsTest, TheMoreGamesPanelOpensItsStorePagesAndCloses) {
    GameObject* panel = world.Create("MoreGames");
    panel->SetActive(false);
    auto* more = panel->AddComponent<YuvoMoreGamePanelSetting>();
    Button* buttons[4];
    // The loop takes references, so the array itself is filled: slot 0 becomes the back button and
    // slots 1 to 3 the game buttons.
    for (Button*& b : buttons) b = world.Create("Button", panel->transform())->AddComponent<Button>();
    more->backBtn = buttons[0];
    more->gameBtn1 = buttons[1];
    more->gameBtn2 = buttons[2];
    more->gameBtn3 = buttons[3];
    more->url1 = "https://store.example/app/1?channel=a";
    more->url2 = "https://store.example/app/2?channel=b";
    panel->SetActive(true);

    buttons[2]->Press();
    EXPECT_EQ(Application::lastOpenedURL(), more->url2);
    buttons[1]->Press();  // bound by the scene, not by the panel
    EXPECT_EQ(Application::lastOpenedURL(), more->url2);
    more->OpenUrl1();
    EXPECT_EQ(Application::lastOpenedURL(), more->url1);
    // The third address was not filled in, so the press is logged instead of opening a page.
    buttons[3]->Press();
    EXPECT_TRUE(world.logs().Contains("no store page is set for url3"));
    buttons[0]->Press();
    EXPECT_FALSE(panel->activeSelf());

    GameObject* closable = world.Create("Closable");
    closable->AddComponent<HidePanel>()->DeActive();
    EXPECT_FALSE(closable->activeSelf());
}

// Answers at once, inside the call, and records requests as text, so a test can compare whole call
// lists without waiting. A sign-in shows in signedIn and not in the list.
class FakeGameCenter : public GameCenterService {
public:
    bool signIn = true;
    bool signedIn = false;
    std::vector<std::string> calls;
    void Authenticate(Done done) override {
        // The state changes before the callback runs, so code that asks authenticated() from
        // inside the callback already sees the new answer.
        signedIn = signIn;
        if (done) done(signIn);
    }
    bool authenticated() const override { return signedIn; }
    void ReportScore(int64_t score, const std::string& board, Done done) override {
        calls.push_back("score " + std::to_string(score) + " " + board);
        if (done) done(true);
    }
    void ReportProgress(const std::string& id, double progress, Done done) override {
        calls.push_back("progress " + id + " " + Engine::ToString(progress));
        if (done) done(false);
    }
    void ShowLeaderboardUI() override { calls.push_back("leaderboard"); }
};

TEST_F(ScreenAdditionsTest, TheGameCentreLinkSignsInOnThePhoneOnly) {
    auto service = std::make_shared<FakeGameCenter>();
    GameCenter::SetCurrent(service);
    auto* link = world.Create(YuvoIOSGameCenterManager::ObjectName)->AddComponent<YuvoIOSGameCenterManager>();
    world.Step();
    EXPECT_FALSE(service->signedIn);
    link->ReportScore(10, "board");
    EXPECT_TRUE(service->calls.empty());
    EXPECT_EQ(link->gameObject()->sceneData(), Scenes::Persistent());

    // The platform changes before the second link is created, so that its first frame sees the
    // phone and signs in.
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    auto* phone = world.Create("Phone")->AddComponent<YuvoIOSGameCenterManager>();
    world.Step();
    EXPECT_TRUE(world.logs().Contains("GameCenter初始化成功"));
    phone->ReportScore(10, "board");
    phone->UnlockAchievement(100.0, "ach");
    phone->ShowLeaderboard();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"score 10 board", "progress ach 100", "leaderboard"}));
    EXPECT_TRUE(world.logs().Contains("成就解锁上传完成"));
    // The first link stays the shared instance, though the later one works when called directly.
    EXPECT_EQ(YuvoIOSGameCenterManager::GetInstance(), link);

    // The refused sign-in leaves the shared service signed out. The earlier phone link had signed
    // in, yet its score is now dropped too, so a past success is not enough.
    service->signIn = false;
    service->calls.clear();
    world.Create("Phone")->AddComponent<YuvoIOSGameCenterManager>();
    world.Step();
    EXPECT_TRUE(world.logs().Contains("GameCenter初始化失败"));
    phone->ReportScore(1, "board");
    EXPECT_TRUE(service->calls.empty());
}

}  // namespace
