/*
 * Carries out the road's actions with one simulated finger, touch 0, on a landscape or portrait
 * screen. Begin has to come first, since the points worked out later depend on the screen size it
 * sets. Each action finds its target, a button through the current touch layout or a world object
 * where the camera draws it, and then presses through Tap or Drag; path slides and jam notes time
 * their own press. Frames are stepped between finger down and finger up, so the game runs while
 * the touch is held. A missing target records a test failure and the action returns without
 * touching the screen.
 */
#include "TouchDriver.h"

#include <gtest/gtest.h>

#include <vector>

#include "DriverSupport.h"
#include "ScreenTargets.h"
#include "TouchDrag.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/interfaces/JamModeInputButton.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/interfaces/JamModeInputString.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PushBlock.h"
#include "puzzle/blocks/ToggleBlockToggler.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/TutorialHandler.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIRecordCrateButton.h"
#include "ui/UITutorialMessage.h"
#include "ui/UIZoomButton.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/SunObject.h"

using namespace Engine;

namespace Playthrough {

namespace {

// Null when the current UI is not a touch layout, so callers check it before reaching for a
// button. It is asked for afresh on each call, as the current UI can change between actions.
Zephyn::UI::UIGroupPointer* TouchLayout() {
    return dynamic_cast<Zephyn::UI::UIGroupPointer*>(Zephyn::UI::UIHandler::CurrentUI());
}

// Taps a UI element where the hit test finds it; a failure when nothing on screen hits it.
void TapUi(Road& road, GameObject* target, const char* what) {
    const auto at = UiPoint(target);
    if (!at) {
        // ADD_FAILURE records the failure and carries on, so the return is what keeps the empty
        // point from being dereferenced.
        ADD_FAILURE() << "no place on screen hits " << what;
        return;
    }
    TouchDriver::Tap(road, *at);
}

bool TutorialHandlerShows() { return Zephyn::TutorialHandler::IsDisplaying(); }

}  // namespace

// The finger is down for one stepped frame and two more run after it lifts, so a tap takes three
// frames, a tenth of a second of simulated time.
void TouchDriver::Tap(Road& road, Vector2 at) {
    HeadlessInput::TouchDown(0, at);
    road.Step();
    HeadlessInput::TouchUp(0, at);
    road.Step(2);
}

void TouchDriver::Drag(Road& road, Vector2 from, Vector2 by, int frames) {
    HeadlessInput::TouchDown(0, from);
    road.Step();
    for (int i = 1; i <= frames; ++i) {
        // Each point is worked out from the start instead of added up, so the last move lands on
        // from + by, where the finger then lifts. With by (200, 0) and 10 frames the finger moves
        // 20 pixels a frame; the whole drag steps 12 frames, counting the press and the release.
        HeadlessInput::TouchMove(0, from + by * (float(i) / float(frames)));
        road.Step();
    }
    HeadlessInput::TouchUp(0, from + by);
    road.Step();
}

void TouchDriver::Begin(Road& road) {
    // A handheld turned: the screen reports the new size and orientation, the UI follows.
    if (_portrait) {
        Screen::SetSize(1080, 1920);
        Screen::SetOrientation(ScreenOrientation::Portrait);
    } else {
        Screen::SetSize(1920, 1080);
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
    road.Step(3);
}

// Begin plugs in no device, so there is nothing to undo; the screen keeps the size and orientation
// it was given.
void TouchDriver::End(Road&) {}

void TouchDriver::StartFromTitle(Road& road) {
    auto* layout = TouchLayout();
    // A null at any link of the chain falls through to the one failure below.
    auto* title = layout ? layout->gameTitlePointer.get() : nullptr;
    auto* start = title ? title->startButtonMain.get() : nullptr;
    if (!start) {
        ADD_FAILURE() << "the title has no start button in the touch layout";
        return;
    }
    TapUi(road, start->gameObject(), "the title's start button");
}

void TouchDriver::Continue(Road& road) {
    // A tutorial message waits for its own OK; anything else moves on with a touch anywhere.
    for (auto* message : Object::FindObjectsOfType<Zephyn::UITutorialMessage>(false))
        if (auto* ok = message->okButton.get(); ok && TutorialHandlerShows()) {
            TapUi(road, ok->gameObject(), "the tutorial message's OK");
            return;
        }
    // Also reached when a tutorial is showing but no message found has an OK button.
    Tap(road, road.ScreenCentre());
}

void TouchDriver::Leave(Road& road) {
    auto* layout = TouchLayout();
    auto* zoom = layout ? layout->uiZoomButton.get() : nullptr;
    // The button may exist while hidden, so being present is not enough; the failure names the
    // state the player is stuck in.
    if (!zoom || !zoom->IsShown()) {
        ADD_FAILURE() << "no way out is shown in " << road.CurrentState();
        return;
    }
    TapUi(road, zoom->gameObject(), "the way-out button");
}

void TouchDriver::PickSun(Road& road, Zephyn::SunObject& sun) { Tap(road, sun.GetSunScreenPosition()); }

void TouchDriver::EnterSun(Road& road, Zephyn::SunObject& sun) { Tap(road, sun.GetSunScreenPosition()); }

void TouchDriver::PickPlanet(Road& road, Zephyn::Planet& planet) { Tap(road, road.OnScreen(planet.transform()->position())); }

// Aims at the middle of the screen instead of the planet's position, so it counts on the view
// having the planet there.
void TouchDriver::EnterPlanet(Road& road, Zephyn::Planet&) { Tap(road, road.ScreenCentre()); }

// TurnPlanet decides the turns and calls back for each one. The stroke is centred on the screen: a
// drag of (400, 0) on 1920x1080 runs from x 760 to 1160. The second of waiting lets the turn play
// out before the callback returns.
void TouchDriver::TurnTowards(Road& road, Zephyn::Planet&, Zephyn::PuzzleController& puzzle) {
    TurnPlanet(puzzle, Name(), [&](const MainRoad::Turn& turn) {
        const Vector2 by = turn.way * MainRoad::DragLength(turn.degrees);
        Drag(road, road.ScreenCentre() - by * 0.5f, by);
        road.Wait(1.0f);
    });
}

void TouchDriver::EnterPuzzle(Road& road, Zephyn::PuzzleController& puzzle) {
    Tap(road, road.OnScreen(puzzle.GetWorldPositionCenter()));
}

void TouchDriver::PlayMove(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                           const std::string& kindName) {
    if (kindName.empty()) {
        // A slide: the finger high on the screen, dragged the way the puzzle reads as the move's
        // direction (its screen diagonal, turned for a puzzle laid out turned) until the slide
        // starts, held while it slides.
        auto* path = puzzle.PuzzlePathController();
        // SlideDirection gives the way and ScreenStep the length, so this is the finger's travel
        // for one frame.
        const Vector2 step = SlideDirection(*path, move.direction, 0.0f) * TouchDrag::ScreenStep(move.direction).magnitude();
        Vector2 finger = road.ScreenCentre() + Vector2(0.0f, float(Screen::height()) * 0.3f);
        const SlideStart slid(puzzle, move.direction);
        HeadlessInput::TouchDown(0, finger);
        road.Step();
        // A path that pushed a block and was left before the drag ended holds still for the first
        // half second of the next drag on it, so the drag goes on for up to a second.
        for (int i = 0; i < 30 && !slid(); ++i) {
            finger += step;
            HeadlessInput::TouchMove(0, finger);
            road.Step();
        }
        // No return here: the finger is still down and has to be lifted below even when no slide
        // started.
        if (!slid())
            ADD_FAILURE() << "the drag " << move.direction.ToString() << " from " << (road.ScreenCentre() + Vector2(0.0f, float(Screen::height()) * 0.3f)).ToString()
                          << " on a " << Screen::width() << "x" << Screen::height() << " screen started no slide";
        // Waits at most ten simulated seconds for the path to stop drawing, and the finger lifts
        // either way.
        road.StepUntil([&] { return !path->PathDrawing(); }, 10.0f);
        road.Wait(0.3f);
        HeadlessInput::TouchUp(0, finger);
        road.Step();
        return;
    }
    if (kindName == "switch") {
        // Takes the first switch found under the puzzle; the move's cell plays no part in the
        // choice.
        auto* toggler = puzzle.gameObject()->GetComponentInChildren<Zephyn::PuzzleBlocks::ToggleBlockToggler>(true);
        if (!toggler) {
            ADD_FAILURE() << move.text << ": the puzzle has no switch";
            return;
        }
        Tap(road, road.OnScreen(toggler->transform()->position()));
        return;
    }
    if (kindName == "push") {
        // The line's push block, wherever the last push left it.
        const int row = move.direction.x != 0 ? move.cell.y : move.cell.x;
        // The row is the coordinate a push leaves unchanged: a push along x from cell (3, 2) looks
        // in row 2, one along y in row 3. The cell's other coordinate is not compared, as the
        // block may have moved along its line.
        Zephyn::PuzzleBlocks::PushBlock* block = nullptr;
        for (auto* b : puzzle.gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::PushBlock>(true))
            if (b->IsEnabled() && b->Row() == row && b->PushDirection() == move.direction) block = b;
        if (!block) {
            ADD_FAILURE() << move.text << ": no push block waits at " << move.cell.ToString();
            return;
        }
        Tap(road, road.OnScreen(block->transform()->position()));
        return;
    }
    // An ice block dragged off its cell the move's way; the block finishes the move itself.
    Zephyn::PuzzleBlocks::IceBlock* ice = nullptr;
    // Any kind other than a slide, "switch" or "push" ends up here, and the block has to stand
    // exactly on the move's cell.
    for (auto* b : puzzle.gameObject()->GetComponentsInChildren<Zephyn::PuzzleBlocks::IceBlock>(true))
        if (b->gridPosition == move.cell) ice = b;
    if (!ice) {
        ADD_FAILURE() << move.text << ": no ice block stands on " << move.cell.ToString();
        return;
    }
    const Vector2 from = road.OnScreen(ice->transform()->position());
    const Vector2 way = SlideDirection(*puzzle.PuzzlePathController(), move.direction, 0.0f);
    // Eight screen steps in ten moves, so the finger covers 0.8 of a step each frame.
    Drag(road, from, way * TouchDrag::ScreenStep(move.direction).magnitude() * 8.0f, 10);
}

void TouchDriver::PlayNote(Road& road, Zephyn::JamMode::JamModeHandler& jam, int note) {
    std::vector<Zephyn::UI::ZephynUIButton*> keys;
    // Collects the keys in a fixed order, buttons before strings, leaving out those without a
    // button, so a note number picks by position in this list.
    if (auto* input = jam.CurrentInterface()) {
        for (auto* b : input->gameObject()->GetComponentsInChildren<Zephyn::JamMode::JamModeInputButton>(false))
            if (b->button.get()) keys.push_back(b->button.get());
        for (auto* s : input->gameObject()->GetComponentsInChildren<Zephyn::JamMode::JamModeInputString>(false))
            if (s->button.get()) keys.push_back(s->button.get());
    }
    if (keys.empty()) {
        ADD_FAILURE() << "the jam screen shows no key to play";
        return;
    }
    // Notes beyond the last key wrap round: with 5 keys, note 7 plays index 2. The empty check
    // above also keeps this from dividing by zero.
    auto* key = keys[size_t(note) % keys.size()];
    const auto at = UiPoint(key->gameObject());
    if (!at) {
        ADD_FAILURE() << "no place on screen hits the jam key " << note;
        return;
    }
    HeadlessInput::TouchDown(0, *at);
    // Held for four frames where Tap holds for one.
    road.Step(4);
    HeadlessInput::TouchUp(0, *at);
    road.Step();
}

void TouchDriver::ToggleRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) {
    // The same button switches recording on and off, so the result depends on the state before the
    // tap. Any other kind of navigation gives null and ends in the failure below.
    auto* navigation = dynamic_cast<Zephyn::JamMode::JamModeNavigationNormal*>(jam.Navigation());
    auto* record = navigation ? navigation->recordButton.get() : nullptr;
    if (!record) {
        ADD_FAILURE() << "the jam screen has no record button";
        return;
    }
    TapUi(road, record->gameObject(), "the record button");
}

// Saving uses the same way-out button as leaving a view, so it fails in the same way when that
// button is not shown.
void TouchDriver::SaveRecording(Road& road, Zephyn::JamMode::JamModeHandler&) { Leave(road); }

void TouchDriver::OpenCrate(Road& road) {
    auto* layout = TouchLayout();
    auto* crate = layout ? layout->recordCrateButton.get() : nullptr;
    auto* button = crate ? crate->uiButton.get() : nullptr;
    if (!button) {
        ADD_FAILURE() << "the touch layout has no crate button";
        return;
    }
    TapUi(road, button->gameObject(), "the crate button");
}

}  // namespace Playthrough
