// Buttons the puzzle and the development aids rely on: the double-tap restart area over a puzzle,
// and the press action of the screens' tap button.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/testing/Headless.h"
#include "engine/ui/UI.h"
#include "foundation/input/XPlatInputFeed.h"
#include "puzzle/PuzzleFixture.h"
#include "ui/TutorialHandler.h"
#include "ui/TutorialMessageObject.h"
#include "ui/ZephynUIButton.h"
#include "world/CameraController.h"

using namespace Engine;
using namespace PuzzleTest;

namespace {

// Drives the restart area with simulated touches and tells a restart by a change of the puzzle's
// solution record; the second fixture drives a screen button and counts how often its action runs.
// Both switch off the static input feed and fix the screen at 800 by 600 in SetUp, then put both
// back in TearDown, since that state outlives a test. Each touch event is followed by a world
// step, so that the frame sees it before the next event comes.
class RestartArea : public PuzzleWorld {
protected:
    void SetUp() override {
        PuzzleWorld::SetUp();
        XPlatInputFeed::enabled = false;
        // The scale follows from the height: orthographicSize 5 shows 10 units over 600 pixels,
        // hence 60 pixels a unit.
        Screen::SetSize(800, 600);
        // 60 pixels a unit, the origin at (400, 300).
        GameObject* rig = world.Create("Camera rig");
        auto* controller = rig->AddComponent<Zephyn::CameraController>();
        GameObject* cam = world.Create("Game camera", rig->transform());
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        controller->Init();

        Planet* planet = MakePlanet();
        planet->disablePlanetBroken = true;
        parts = MakePuzzle(planet, "Puzzle");
        AddCell(parts, 0, 0);
        parts.restartButton->thisCollider = parts.restartButton->gameObject()->AddComponent<BoxCollider>();
        // Deliberately far too small: 0.01 units is under one pixel, so taps 20 pixels off centre
        // can only count if the area sets its own box size.
        parts.restartButton->thisCollider->size = Vector3(0.01f, 0.01f, 0.01f);
        SetUpPuzzles(planet);
        parts.puzzle->SetPuzzleActive(true);
        world.Step(0.1f);
    }
    void TearDown() override {
        XPlatInputFeed::enabled = true;
        Screen::Reset();
        PuzzleWorld::TearDown();
    }
    // One tap: down in one frame, up (at end) in the next.
    void Tap(Vector2 start, Vector2 end) {
        HeadlessInput::TouchDown(0, start);
        world.Step(0.1f);
        // A drag gets a frame of its own, so the move arrives while the finger is still down. A
        // plain tap therefore takes 0.2 s and a dragged one 0.3 s.
        if (!(end == start)) {
            HeadlessInput::TouchMove(0, end);
            world.Step(0.1f);
        }
        HeadlessInput::TouchUp(0, end);
        world.Step(0.1f);
    }
    // A restart forgets the path: the puzzle holds a new record.
    bool Restarted() const { return parts.path->SolutionSave() != record; }

    PuzzleParts parts;
    // The record from before the taps. Holding it keeps the old object alive, so a new record
    // cannot land at the same address and pass for the old one.
    std::shared_ptr<Zephyn::PuzzlePathController::PuzzleSolutionSave> record;
};

TEST_F(RestartArea, TwoTapsWithinHalfASecondRestartThePuzzle) {
    const Vector2 centre(400, 300);
    struct Case {
        const char* label;
        std::function<void()> taps;
        bool restarts;
    };
    // The box is one unit wide, 30 pixels to each side of the centre: an offset of 20 is inside
    // and 60 is outside. Back-to-back taps release 0.2 s apart; the 0.5 s pause makes that 0.7 s,
    // past the limit. A shift of 2 pixels is still a tap, while 3 makes it a drag.
    const Case cases[] = {
        {"a double tap", [&] { Tap(centre, centre); Tap(centre + Vector2(20, 0), centre + Vector2(20, 0)); }, true},
        {"one tap", [&] { Tap(centre, centre); }, false},
        {"taps too far apart in time", [&] {
             Tap(centre, centre);
             world.AdvanceSeconds(0.5f, 0.1f);
             Tap(centre, centre);
         }, false},
        {"the second tap is a drag", [&] { Tap(centre, centre); Tap(centre, centre + Vector2(3, 0)); }, false},
        {"a tap that moves two pixels still counts", [&] { Tap(centre, centre); Tap(centre, centre + Vector2(2, 0)); }, true},
        {"the second tap is off the puzzle", [&] { Tap(centre, centre); Tap(centre + Vector2(60, 0), centre + Vector2(60, 0)); }, false},
    };
    for (const Case& c : cases) {
        // The pause keeps the last tap of one case from pairing with the first tap of the next.
        world.AdvanceSeconds(1.0f, 0.1f);
        // Taken anew for every case, because a restart in an earlier one has already replaced the
        // record.
        record = parts.path->SolutionSave();
        c.taps();
        EXPECT_EQ(Restarted(), c.restarts) << c.label;
    }
    // The unit box the area measures is set at every tap, whatever the scene gave it.
    EXPECT_EQ(parts.restartButton->thisCollider->size, Vector3(1, 1, 1));
}

TEST_F(RestartArea, TheAreaTakesTapsOnlyWhileItsPuzzleIsActive) {
    parts.puzzle->SetPuzzleActive(false);
    world.Step(0.1f);
    // Read after the puzzle is switched off, so only the taps that follow could make a difference.
    // They are the same double tap that restarts an active puzzle.
    record = parts.path->SolutionSave();
    Tap({400, 300}, {400, 300});
    Tap({400, 300}, {400, 300});
    EXPECT_FALSE(Restarted());
    EXPECT_FALSE(parts.restartButton->IsActive());
}

class TapButton : public Testing::WorldTest {
protected:
    void SetUp() override {
        XPlatInputFeed::enabled = false;
        Screen::SetSize(800, 600);
        world.Create("EventSystem")->AddComponent<EventSystem>();
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* canvasObject = world.Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        GameObject* go = world.Create("Button", canvasObject->transform());
        auto* rect = go->AddComponent<RectTransform>();
        // With no position set, the button sits mid-screen and covers x 350 to 450 and y 275 to
        // 325: a press at (400, 300) hits it and one at (600, 300) misses.
        rect->SetSizeDelta({100, 50});
        go->AddComponent<Image>();
        button = go->AddComponent<Zephyn::UI::ZephynUIButton>();
        button->onTapDown = [this] { ++presses; };
        // Lays the canvas out before the first press, which needs the button's final rectangle.
        Canvas::ForceUpdateCanvases();
        world.Step(0.1f);
    }
    void TearDown() override {
        XPlatInputFeed::enabled = true;
        Screen::Reset();
    }
    void Press(Vector2 at) {
        HeadlessInput::TouchDown(0, at);
        world.Step(0.1f);
        HeadlessInput::TouchUp(0, at);
        world.Step(0.1f);
    }
    Zephyn::UI::ZephynUIButton* button = nullptr;
    int presses = 0;
};

// The count runs on through the whole test, so an unchanged number after a press means that press
// was ignored.
TEST_F(TapButton, APressOnTheButtonRunsItsActionUnlessATutorialIsUp) {
    Press({400, 300});
    EXPECT_EQ(presses, 1);
    Press({600, 300});
    EXPECT_EQ(presses, 1) << "off the button";
    button->SetIsActive(false);
    Press({400, 300});
    EXPECT_EQ(presses, 1) << "an inactive button ignores taps";
    button->SetIsActive(true);

    world.WriteContent("localization/T.json", R"({"M": {"en": "Hello"}})");
    auto* handler = world.Create("Tutorials")->AddComponent<Zephyn::TutorialHandler>();
    auto* message = ScriptableObject::CreateInstance<Zephyn::TutorialMessageObject>();
    // Both input kinds get the same text, so the message has something to show whichever one is in
    // use.
    message->textMessageMouse = {"T", "M"};
    message->textMessageTouch = {"T", "M"};
    handler->DisplayTutorialMessage(message, 0, {});
    Press({400, 300});
    EXPECT_EQ(presses, 1) << "other input waits while a tutorial message is up";
    // The message stays up and only this flag changes, so the flag alone accounts for the press
    // getting through.
    button->isTutorialButton = true;
    Press({400, 300});
    EXPECT_EQ(presses, 2) << "a tutorial button works through it";
}

}  // namespace
