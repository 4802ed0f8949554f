/*
 * Plays each step of the road by feeding pointer, button and key events to HeadlessInput and
 * stepping the world between them, so that the game meets press, hold and release on separate
 * frames. The public steps find their target in the live scene, turn it into a screen point or a
 * key, and hand it to Click, Drag, DragUntil or Key. The driver keeps no state of its own; what
 * carries over between steps is the pointer's place and the held buttons, so each helper releases
 * what it pressed. A missing target is recorded as a test failure and the step returns, leaving
 * the caller to check for failures or wait for the next state.
 */
#include "MouseKeyboardDriver.h"

#include <gtest/gtest.h>

#include <vector>

#include "ScreenTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Object.h"
#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "foundation/input/GameManager.h"
#include "jam/JamModeHandler.h"
#include "jam/interfaces/JamModeInputButton.h"
#include "jam/interfaces/JamModeInputInterfaceBase.h"
#include "jam/interfaces/JamModeInputString.h"
#include "jam/navigation/JamModeNavigationNormal.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/path/PuzzlePathController.h"
#include "ui/UIGameTitlePointer.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIRecordCrateButton.h"
#include "ui/ZephynUIButton.h"
#include "world/Planet.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using Zephyn::GameHandler;

namespace Playthrough {

namespace {

// One frame's pointer move of a drag in the puzzle view, in pixels (as a finger moves).
constexpr float kDragStep = 28.0f;

// Zero when there is no game handler, so a wait for a minimum time runs into its limit instead of
// reading through null.
float StateTime() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->StateTime() : 0.0f;
}

// A null button counts as not shown, and so does an active button under an inactive parent.
bool Shown(const Zephyn::UI::ZephynUIButton* button) { return button && button->gameObject()->activeInHierarchy(); }

}  // namespace

// The point is looked up at the moment of the click, so the button must already be on screen. On a
// failure nothing is pressed.
void MouseKeyboardDriver::ClickUi(Road& road, Zephyn::UI::ZephynUIButton* button, const char* what) {
    const auto at = UiPoint(button->gameObject());
    if (!at) {
        ADD_FAILURE() << "no place on screen hits " << what;
        return;
    }
    Click(road, *at);
}

namespace {

}  // namespace

// The pointer gets a frame at its new place before the press, so the press does not arrive
// together with the jump. With the default of one held frame a click takes four frames: one to
// move, one held, two after the release.
void MouseKeyboardDriver::Click(Road& road, Vector2 at, int frames) {
    HeadlessInput::PointerMove(at);
    road.Step(1);
    HeadlessInput::MouseDown(0);
    road.Step(frames);
    HeadlessInput::MouseUp(0);
    road.Step(2);
}

// Each place is worked out from the start, not added up, so the last frame lands exactly on from +
// by. A drag by 80 pixels over 8 frames moves 10 pixels a frame.
void MouseKeyboardDriver::Drag(Road& road, Vector2 from, Vector2 by, int frames) {
    HeadlessInput::PointerMove(from);
    road.Step(1);
    HeadlessInput::MouseDown(0);
    road.Step(1);
    for (int i = 1; i <= frames; ++i) {
        HeadlessInput::PointerMove(from + by * (float(i) / float(frames)));
        road.Step(1);
    }
    HeadlessInput::MouseUp(0);
    road.Step(1);
}

// The length of the drag is not known beforehand: the pointer goes on only until the game reacts.
// With the default 12 frames and a step of 28 pixels it travels at most 336 pixels.
bool MouseKeyboardDriver::DragUntil(Road& road, Vector2 from, Vector2 step, const std::function<bool()>& moving,
                                    const std::function<bool()>& settled, int frames) {
    Vector2 at = from;
    HeadlessInput::PointerMove(at);
    road.Step(1);
    HeadlessInput::MouseDown(0);
    road.Step(1);
    for (int i = 0; i < frames && !moving(); ++i) {
        at += step;
        HeadlessInput::PointerMove(at);
        road.Step(1);
    }
    // Asked once more because the last step may be the one that started the movement, and kept
    // before the wait for settled, after which moving() may be false again.
    const bool moved = moving();
    if (moved) road.StepUntil(settled, 10.0f);
    // Held still a moment, as a hand does, before letting go.
    road.Wait(0.3f);
    // Reached whether or not anything moved, so a failed drag leaves no button held for the next
    // step.
    HeadlessInput::MouseUp(0);
    road.Step(1);
    return moved;
}

void MouseKeyboardDriver::Key(Road& road, KeyCode key, int frames) {
    HeadlessInput::KeyDown(key);
    road.Step(frames);
    HeadlessInput::KeyUp(key);
    road.Step(2);
}

void MouseKeyboardDriver::Begin(Road& road) {
    HeadlessInput::PointerMove(road.ScreenCentre());
    road.Step(1);
    // After a pad the game is still in controller mode; the right button, which plays nothing,
    // hands it back to the pointer before the first click has to count.
    if (GameManager::InControllerMode()) {
        HeadlessInput::MouseDown(1);
        road.Step(1);
        HeadlessInput::MouseUp(1);
        road.Step(3);
    }
}

// Releases left, right and middle, pressed or not, and gives the game a frame to see it.
void MouseKeyboardDriver::End(Road& road) {
    for (int b = 0; b < 3; ++b) HeadlessInput::MouseUp(b);
    road.Step(1);
}

void MouseKeyboardDriver::StartFromTitle(Road& road) {
    auto* title = Object::FindObjectOfType<Zephyn::UI::UIGameTitlePointer>(false);
    Zephyn::UI::ZephynUIButton* start = title ? title->startButtonMain.get() : nullptr;
    if (!Shown(start)) {
        ADD_FAILURE() << "no start button on the title";
        return;
    }
    ClickUi(road, start, "the title's start button");
}

void MouseKeyboardDriver::Continue(Road& road) { Click(road, road.ScreenCentre()); }

void MouseKeyboardDriver::Leave(Road& road) { Key(road, KeyCode::Escape); }

void MouseKeyboardDriver::PickSun(Road& road, Zephyn::SunObject& sun) { Click(road, sun.GetSunScreenPosition()); }

// The sun's place is read after the wait, not before it, since the view may have shifted since the
// sun was picked.
void MouseKeyboardDriver::EnterSun(Road& road, Zephyn::SunObject& sun) {
    road.Wait(0.3f);
    Click(road, sun.GetSunScreenPosition());
}

void MouseKeyboardDriver::PickPlanet(Road& road, Zephyn::Planet& planet) {
    // The system takes clicks once its planets have come out.
    road.StepUntil([] {
        // No sun system yet counts as not ready. After ten seconds the click is made anyway, and
        // the caller's wait for the next state tells whether it worked.
        const GameHandler* root = GameHandler::UnsafeInstance();
        const Zephyn::SunSystem* system = root ? root->CurrentSunSystem() : nullptr;
        return system && !system->GetIsAnimating();
    }, 10.0f);
    Click(road, road.OnScreen(planet.transform()->position()));
}

// The planet passed in is not used: the click goes to the centre, so PickPlanet has to have chosen
// the planet first.
void MouseKeyboardDriver::EnterPlanet(Road& road, Zephyn::Planet&) {
    road.Wait(0.3f);
    Click(road, road.ScreenCentre());
}

void MouseKeyboardDriver::TurnTowards(Road& road, Zephyn::Planet&, Zephyn::PuzzleController& puzzle) {
    TurnPlanet(puzzle, Name(), [&](const MainRoad::Turn& turn) {
        // The drag is centred on the screen: for 200 pixels to the right it runs from 100 left of
        // the centre to 100 right of it. The second's wait lets the turn run on before TurnPlanet
        // reads the facing again.
        const Vector2 by = turn.way * MainRoad::DragLength(turn.degrees);
        Drag(road, road.ScreenCentre() - by * 0.5f, by);
        road.Wait(1.0f);
    });
}

void MouseKeyboardDriver::EnterPuzzle(Road& road, Zephyn::PuzzleController& puzzle) {
    road.Wait(0.3f);
    Click(road, road.OnScreen(puzzle.GetWorldPositionCenter()));
}

// An empty kindName means a slide of the path; otherwise it names the feature to act on. A missing
// path is a fatal failure that ends only this function, so the caller has to check for it.
void MouseKeyboardDriver::PlayMove(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                                   const std::string& kindName) {
    Zephyn::PuzzlePathController* path = puzzle.PuzzlePathController();
    ASSERT_NE(path, nullptr);
    const Vector2 step = SlideDirection(*path, move.direction, 0.0f) * kDragStep;
    if (kindName.empty()) {
        // A slide: the drag anywhere in the puzzle view, held until the head has slid.
        const Vector2 from = SlideDragStart(road, puzzle);
        // A path that pushed a block and was left before the drag ended holds still for the first
        // half second of the next drag on it, so the drag goes on for up to a second.
        const SlideStart slid(puzzle, move.direction);
        // Up to 30 steps of 28 pixels, 840 in all. When the slide only pushes a block the path is
        // not drawing, so the hold ends at once.
        if (!DragUntil(road, from, step, slid, [&] { return !path->PathDrawing(); }, 30))
            ADD_FAILURE() << "the mouse drag " << move.direction.ToString() << " from " << from.ToString() << " started no slide from "
                          << path->CurrentGridPosition().ToString() << " in " << puzzle.gameObject()->name();
        return;
    }
    if (!MoveTarget(puzzle, move, kindName)) {
        ADD_FAILURE() << "no " << kindName << " for the move " << move.text << " in " << puzzle.gameObject()->name();
        return;
    }
    const Vector2 at = MoveTargetOnScreen(road, puzzle, move, kindName);
    if (kindName == "switch") {
        Click(road, at);
    } else if (kindName == "blocks") {
        auto* ice = dynamic_cast<Zephyn::PuzzleBlocks::IceBlock*>(MoveTarget(puzzle, move, kindName));
        // The same question is used both ways: the drag goes on until the block moves, then the
        // button is held until it stops.
        if (!DragUntil(road, at, step, [&] { return ice->IsMoving(); }, [&] { return !ice->IsMoving(); }))
            ADD_FAILURE() << "the mouse drag on the ice block " << move.text << " did not move it";
    } else if (kindName == "push") {
        // A push block is clicked; it pushes its line by itself.
        Click(road, at);
        road.Wait(0.5f);
    } else {
        ADD_FAILURE() << "the mouse has no way to play " << kindName << " (" << move.text << ")";
    }
}

void MouseKeyboardDriver::PlayNote(Road& road, Zephyn::JamMode::JamModeHandler& jam, int note) {
    // The note-th key of the instrument's screen: a button, played on its keyboard key when it
    // has one (a desktop labels them), or a string, clicked.
    std::vector<Zephyn::JamMode::JamModeInputButton*> buttons;
    // Runs parallel to buttons, one entry for each playable surface, with the buttons before the
    // strings. A null in buttons marks a string, which has no keyboard key.
    std::vector<Zephyn::UI::ZephynUIButton*> surfaces;
    if (auto* input = jam.CurrentInterface()) {
        for (auto* b : input->gameObject()->GetComponentsInChildren<Zephyn::JamMode::JamModeInputButton>(false))
            if (b->button.get()) {
                buttons.push_back(b);
                surfaces.push_back(b->button.get());
            }
        for (auto* s : input->gameObject()->GetComponentsInChildren<Zephyn::JamMode::JamModeInputString>(false))
            if (s->button.get()) {
                buttons.push_back(nullptr);
                surfaces.push_back(s->button.get());
            }
    }
    if (surfaces.empty()) {
        ADD_FAILURE() << "the jam screen shows no key to play";
        return;
    }
    // Notes past the last surface wrap round: with three buttons and two strings, note 4 is the
    // second string and note 5 the first button again.
    const size_t k = size_t(note) % surfaces.size();
    const int index = buttons[k] ? buttons[k]->ButtonIndex() : -1;
    // A string, an index outside the key table or an entry without a key falls through to the
    // click below.
    if (index >= 0 && size_t(index) < jam.keys.size() && jam.keys[size_t(index)] != KeyCode::None) {
        Key(road, jam.keys[size_t(index)], 4);
        return;
    }
    const auto at = UiPoint(surfaces[k]->gameObject());
    if (!at) {
        ADD_FAILURE() << "no place on screen hits the jam key " << note;
        return;
    }
    Click(road, *at, 4);
}

// One button switches recording both on and off, and the state is not looked at here, so the
// caller checks IsRecording afterwards. Another kind of navigation gives a null button and ends in
// the same failure as a hidden one.
void MouseKeyboardDriver::ToggleRecording(Road& road, Zephyn::JamMode::JamModeHandler& jam) {
    auto* navigation = dynamic_cast<Zephyn::JamMode::JamModeNavigationNormal*>(jam.Navigation());
    Zephyn::UI::ZephynUIButton* record = navigation ? navigation->recordButton.get() : nullptr;
    if (!Shown(record)) {
        ADD_FAILURE() << "jam mode shows no record button";
        return;
    }
    ClickUi(road, record, "the record button");
}

void MouseKeyboardDriver::SaveRecording(Road& road, Zephyn::JamMode::JamModeHandler&) {
    // Jam mode takes its Back after two seconds.
    road.StepUntil([] { return StateTime() > 2.1f; }, 3.0f);
    // Sent even if the wait above ran out; the caller sees from the state whether it was taken.
    Key(road, KeyCode::Escape);
}

void MouseKeyboardDriver::OpenCrate(Road& road) {
    auto* layout = dynamic_cast<Zephyn::UI::UIGroupPointer*>(Zephyn::UI::UIHandler::CurrentUI());
    Zephyn::UI::UIRecordCrateButton* corner = layout ? layout->recordCrateButton.get() : nullptr;
    Zephyn::UI::ZephynUIButton* button = corner ? corner->uiButton.get() : nullptr;
    // A layout without the button fails at once, while a button that is merely hidden is given
    // five seconds to appear.
    if (!button) {
        ADD_FAILURE() << "the touch layout has no record-crate button";
        return;
    }
    if (!road.StepUntil([&] { return Shown(button); }, 5.0f)) {
        ADD_FAILURE() << "the record-crate button never showed in " << road.CurrentState();
        return;
    }
    road.Wait(0.5f);
    ClickUi(road, button, "the record-crate button");
}

}  // namespace Playthrough
