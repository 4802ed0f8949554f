#include "PadDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/Headless.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetSelect.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/input/GameManager.h"
#include "jam/JamModeHandler.h"
#include "jam/interfaces/JamModeControllerInputButton.h"
#include "jam/interfaces/JamModeInputInterfaceController.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/IceBlock.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/path/PuzzlePathController.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

using namespace Engine;
using Zephyn::GameHandler;

namespace Playthrough {

namespace {

// A push well past the stick's dead zone, short of its end.
constexpr float kStickPush = 0.9f;
// Where the stick starts to count and where it counts as pushed all the way.
constexpr float kStickDeadZone = 0.125f;
constexpr float kStickFull = 0.925f;
// The stick's turn before the path reads it, in degrees clockwise.
constexpr float kStickTurn = 10.0f;

GameHandler* Root() { return GameHandler::UnsafeInstance(); }

float StateTime() {
    const GameHandler* root = Root();
    return root ? root->StateTime() : 0.0f;
}

GamepadButton DpadFor(XPlatButton direction) {
    switch (direction) {
        case XPlatButton::Up: return GamepadButton::DpadUp;
        case XPlatButton::Down: return GamepadButton::DpadDown;
        case XPlatButton::Left: return GamepadButton::DpadLeft;
        default: return GamepadButton::DpadRight;
    }
}

}  // namespace

void PadDriver::Press(Road& road, GamepadButton button, int frames) {
    HeadlessInput::PadButton(button, true);
    road.Step(frames);
    HeadlessInput::PadButton(button, false);
    road.Step(2);
}

void PadDriver::Push(Road& road, Vector2 stick, int frames) {
    HeadlessInput::Stick(false, stick);
    road.Step(frames);
    HeadlessInput::Stick(false, Vector2(0, 0));
    road.Step(1);
}

void PadDriver::Begin(Road& road) {
    // A pad plugged in switches the game to its controller layout where the view allows a switch
    // (the title and the selection views); elsewhere the first pad action switches it.
    HeadlessInput::PadConnected(true);
    road.Step(2);
    road.StepUntil([] { return GameManager::InControllerMode(); }, 1.0f);
}

void PadDriver::InControllerMode(Road& road) {
    if (GameManager::InControllerMode()) return;
    // A press of the stick, which no view uses, is pad activity enough.
    Press(road, GamepadButton::LeftStickPress);
    if (!road.StepUntil([] { return GameManager::InControllerMode(); }, 1.0f))
        ADD_FAILURE() << "the pad is plugged in but the game stays out of controller mode in " << road.CurrentState();
    // The views ignore buttons for a moment after the switch.
    road.Wait(0.3f);
}

void PadDriver::End(Road& road) {
    for (int b = 0; b < int(GamepadButton::Count); ++b) HeadlessInput::PadButton(GamepadButton(b), false);
    HeadlessInput::Stick(false, Vector2(0, 0));
    HeadlessInput::Stick(true, Vector2(0, 0));
    HeadlessInput::Trigger(false, 0.0f);
    HeadlessInput::Trigger(true, 0.0f);
    road.Step(1);
    HeadlessInput::PadConnected(false);
    road.Step(2);
}

void PadDriver::StartFromTitle(Road& road) {
    InControllerMode(road);
    Press(road, GamepadButton::South);
}

void PadDriver::Continue(Road& road) { Press(road, GamepadButton::South); }

void PadDriver::Leave(Road& road) { Press(road, GamepadButton::East); }

template <class T, class Selected, class ScreenOf>
bool PadDriver::MoveCursor(Road& road, T* target, Selected selected, ScreenOf screenOf) {
    // Each push moves the cursor once (the views take a move at most every 0.25 s) to the nearest
    // object that lies the pushed way, so pushing towards the target closes in on it.
    for (int i = 0; i < 24 && selected() != target; ++i) {
        T* from = selected();
        const Vector2 way = screenOf(target) - (from ? screenOf(from) : Vector2(0, 0));
        Push(road, way.normalized() * kStickPush, 2);
        road.Wait(0.3f);
    }
    return selected() == target;
}

void PadDriver::PickSun(Road& road, Zephyn::SunObject& sun) {
    InControllerMode(road);
    auto* state = Root() ? Root()->GetStateOfType<Zephyn::StateSunSelect>() : nullptr;
    ASSERT_NE(state, nullptr);
    // The cursor shows once the suns have flown in.
    if (!road.StepUntil([&] { return state->CurrentSelectedSun() != nullptr; }, 10.0f)) {
        ADD_FAILURE() << "the controller cursor never appeared in the galaxy";
        return;
    }
    if (!MoveCursor(road, &sun, [&] { return state->CurrentSelectedSun(); },
                    [](Zephyn::SunObject* s) { return s->GetSunScreenPosition(); })) {
        ADD_FAILURE() << "the cursor never reached the sun " << sun.gameObject()->name();
        return;
    }
    auto* galaxy = Zephyn::GalaxyManager::Instance();
    road.StepUntil([&] { return !galaxy || galaxy->AllSunsStarted(); }, 10.0f);
    road.Wait(0.3f);
    Press(road, GamepadButton::South);
}

void PadDriver::EnterSun(Road& road, Zephyn::SunObject&) {
    road.Wait(0.3f);
    Press(road, GamepadButton::South);
}

void PadDriver::PickPlanet(Road& road, Zephyn::Planet& planet) {
    InControllerMode(road);
    auto* state = Root() ? Root()->GetStateOfType<Zephyn::GameStates::StatePlanetSelect>() : nullptr;
    ASSERT_NE(state, nullptr);
    // Buttons wait for the system's reveal; the cursor shows once it is over.
    road.StepUntil([&] {
        const Zephyn::SunSystem* system = Root()->CurrentSunSystem();
        return state->CurrentSelectedPlanet() != nullptr && system && !system->GetIsAnimating();
    }, 10.0f);
    if (!state->CurrentSelectedPlanet()) {
        ADD_FAILURE() << "the controller cursor never appeared in the sun system";
        return;
    }
    if (!MoveCursor(road, &planet, [&] { return state->CurrentSelectedPlanet(); },
                    [](Zephyn::Planet* p) { return p->GetScreenPosition(); })) {
        ADD_FAILURE() << "the cursor never reached the planet " << planet.gameObject()->name();
        return;
    }
    road.Wait(0.3f);
    Press(road, GamepadButton::South);
}

void PadDriver::EnterPlanet(Road& road, Zephyn::Planet&) {
    road.Wait(0.2f);
    Press(road, GamepadButton::South);
}

void PadDriver::TurnTowards(Road& road, Zephyn::Planet&, Zephyn::PuzzleController& puzzle) {
    InControllerMode(road);
    TurnPlanet(puzzle, Name(), [&](const MainRoad::Turn& turn) {
        // The stick spins the planet up while held and it coasts long after: one frame of a full
        // push turns it about 55 degrees in all. Longer pushes for far turns, softer ones (past the
        // stick's dead zone) for near ones.
        const int frames = std::clamp(int(turn.degrees / 55.0f) + 1, 1, 4);
        const float share = std::clamp(turn.degrees / (55.0f * float(frames)), 0.15f, 1.0f);
        Push(road, turn.way * (kStickDeadZone + (kStickFull - kStickDeadZone) * share), frames);
        road.Wait(1.0f);
    });
}

void PadDriver::EnterPuzzle(Road& road, Zephyn::PuzzleController&) {
    road.Wait(0.3f);
    Press(road, GamepadButton::South);
}

void PadDriver::Slide(Road& road, Zephyn::PuzzleController& puzzle, Vector2Int direction) {
    Zephyn::PuzzlePathController* path = puzzle.PuzzlePathController();
    ASSERT_NE(path, nullptr);
    // Held until the slide starts (a tenth of a second once armed), then let go, which arms the next.
    const SlideStart slid(puzzle, direction);
    HeadlessInput::Stick(false, SlideDirection(*path, direction, kStickTurn) * kStickPush);
    for (int i = 0; i < 20 && !slid(); ++i) road.Step(1);
    const bool started = slid();
    HeadlessInput::Stick(false, Vector2(0, 0));
    road.Step(1);
    if (!started) {
        ADD_FAILURE() << "the stick " << direction.ToString() << " started no slide from " << path->CurrentGridPosition().ToString()
                      << " in " << puzzle.gameObject()->name();
        return;
    }
    road.StepUntil([&] { return !path->PathDrawing(); }, 10.0f);
}

void PadDriver::WithSelected(Road& road, Zephyn::PuzzleController& puzzle, Zephyn::PuzzleBlocks::IInteractivePuzzleObject* target,
                             const std::function<void()>& act) {
    auto* handler = puzzle.PuzzleControllerInputHandler();
    ASSERT_NE(handler, nullptr);
    const auto objects = handler->InteractiveObjects();
    const auto found = std::find(objects.begin(), objects.end(), target);
    const long index = found == objects.end() ? -1 : long(found - objects.begin());
    // The left shoulder selects the puzzle's second object, the right trigger its third (or the
    // second when there are only two); the path is the first.
    const bool left = index == 1;
    if (index != 1 && index != 2) {
        ADD_FAILURE() << "the pad reaches the second and third of a puzzle's objects only; the move's object is entry " << index
                      << " of " << objects.size() << " in " << puzzle.gameObject()->name();
        return;
    }
    if (left)
        HeadlessInput::PadButton(GamepadButton::LeftShoulder, true);
    else
        HeadlessInput::Trigger(true, 1.0f);
    road.Step(2);
    if (handler->ActivePuzzleObject() != target)
        ADD_FAILURE() << "holding the " << (left ? "left shoulder" : "right trigger") << " did not select entry " << index;
    else
        act();
    if (left)
        HeadlessInput::PadButton(GamepadButton::LeftShoulder, false);
    else
        HeadlessInput::Trigger(true, 0.0f);
    road.Step(2);
}

void PadDriver::PlayMove(Road& road, Zephyn::PuzzleController& puzzle, const PuzzleTools::SolverMove& move,
                         const std::string& kindName) {
    if (kindName.empty()) {
        Slide(road, puzzle, move.direction);
        return;
    }
    auto* target = MoveTarget(puzzle, move, kindName);
    if (!target) {
        ADD_FAILURE() << "no " << kindName << " for the move " << move.text << " in " << puzzle.gameObject()->name();
        return;
    }
    if (kindName == "switch") {
        // Selecting the switch fires it.
        WithSelected(road, puzzle, target, [&] { road.Step(2); });
    } else if (kindName == "blocks") {
        auto* ice = dynamic_cast<Zephyn::PuzzleBlocks::IceBlock*>(target);
        WithSelected(road, puzzle, target, [&] {
            // The block reads the stick in the screen's grid diagonals, as a slide of the path does.
            const Vector2 stick = SlideDirection(*puzzle.PuzzlePathController(), move.direction, 0.0f);
            Push(road, stick * kStickPush, 3);
            road.StepUntil([&] { return !ice->IsMoving(); }, 5.0f);
        });
    } else if (kindName == "push") {
        // A push block answers the stick pushed along its push direction on the grid.
        WithSelected(road, puzzle, target, [&] {
            Push(road, Vector2(float(move.direction.x), float(move.direction.y)) * kStickPush, 3);
            road.Wait(0.5f);
        });
    } else {
        ADD_FAILURE() << "the pad has no way to play " << kindName << " (" << move.text << ")";
    }
}

void PadDriver::PlayNote(Road& road, Zephyn::JamMode::JamModeHandler& jam, int note) {
    auto* controller = dynamic_cast<Zephyn::JamMode::JamModeInputInterfaceController*>(jam.CurrentInterface());
    if (!controller) {
        ADD_FAILURE() << "jam mode plays without its controller interface";
        return;
    }
    // The note-th direction button in use; past the last one, the south button plays a note of
    // the instrument at random.
    const auto& buttons = controller->InputButtons();
    Zephyn::JamMode::JamModeControllerInputButton* button =
        note >= 0 && size_t(note) < buttons.size() ? buttons[size_t(note)].get() : nullptr;
    if (!button) {
        Press(road, GamepadButton::South, 4);
        return;
    }
    const bool alternate = !button->IsInputActive();
    if (alternate) {
        HeadlessInput::PadButton(GamepadButton::LeftShoulder, true);
        road.Wait(0.3f);
    }
    Press(road, DpadFor(button->GetButtonFromDirection()), 4);
    if (alternate) {
        HeadlessInput::PadButton(GamepadButton::LeftShoulder, false);
        road.Step(2);
    }
}

void PadDriver::ToggleRecording(Road& road, Zephyn::JamMode::JamModeHandler&) { Press(road, GamepadButton::West); }

void PadDriver::SaveRecording(Road& road, Zephyn::JamMode::JamModeHandler&) {
    // Jam mode takes its Back after two seconds.
    road.StepUntil([] { return StateTime() > 2.1f; }, 3.0f);
    Press(road, GamepadButton::East);
}

void PadDriver::OpenCrate(Road& road) {
    InControllerMode(road);
    // The galaxy views open the crate on North from 1.5 s on once no sun is flying in or doing its
    // victory lap, a sun system once its planets are out.
    road.StepUntil([] {
        const Zephyn::SunSystem* system = Root() ? Root()->CurrentSunSystem() : nullptr;
        const Zephyn::GalaxyManager* galaxy = Zephyn::GalaxyManager::UnsafeInstance();
        return StateTime() > 1.6f && !(system && system->GetIsAnimating()) && !(galaxy && galaxy->GetIsAnimating());
    }, 20.0f);
    Press(road, GamepadButton::North);
}

}  // namespace Playthrough
