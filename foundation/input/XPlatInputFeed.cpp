/*
 * Polls the devices once a frame and writes the result into the table it was given. A write runs
 * in a fixed order: open the table's frame, pointer and directions, input modes, then buttons,
 * whose down and up edges come from comparing this frame with the last. The constructor enables
 * the controls and hooks Write into the input phase; the destructor removes the hook.
 */
#include "foundation/input/XPlatInputFeed.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "foundation/input/XPlatInputManager.h"

using namespace Engine;

namespace {
// How far the stick or d-pad must lean before it counts as a direction button.
constexpr float kDirectionPress = 0.5f;

bool Pressed(InputAction* a) { return a && a->IsPressed(); }

bool KeyboardNavigation() {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        if (k != KeyCode::Escape && Input::GetKeyDown(k)) return true;
    }
    return false;
}
}  // namespace

XPlatInputFeed::XPlatInputFeed(XPlatInputManager& table) : _table(table) {
    _controls.Enable();
    _hook = Runtime::AddHook(FramePhase::Input, FrameOrder::GameFeeds, [this] { Write(); });
}

// The hook's lambda holds this object's address, so it has to go before the object does.
XPlatInputFeed::~XPlatInputFeed() { Runtime::RemoveHook(_hook); }

bool XPlatInputFeed::enabled = true;

void XPlatInputFeed::Write() {
    // _wasHeld is left as it was, so a button released while off gets its Up on the first write
    // after.
    if (!enabled) return;
    XPlatInputManager& t = _table;
    // Must precede the direction writes: the frame's first access zeroes both directions, and a
    // later one would wipe them.
    t.FirstAccess();
    auto gameplay = _controls.Gameplay();
    auto mouse = _controls.MouseGameplay();

    // Pointer: the mouse, or on touch screens the first finger.
    Vector3 pointer = Input::mousePosition();
    if (Input::touchCount() > 0) {
        Vector2 p = Input::GetTouch(0).position;
        pointer = Vector3(p.x, p.y, 0.0f);
    }
    t.SetCursorPosition(pointer);
    Vector2 move = gameplay.LeftStick()->ReadValue<Vector2>();
    t.SetCursorDirection(move);
    t.SetAimDirection(gameplay.RightStick()->ReadValue<Vector2>());

    // Modes. A gamepad that is plugged in is meant to be used, so it switches as its buttons do.
    const int pads = Input::gamepadCount();
    // Only a rising count is a connection: 1 to 2 switches, 2 to 1 does not, though a replug after
    // that does.
    const bool padConnected = pads > _padsConnected;
    _padsConnected = pads;
    if (!_modeChosen) {
        _modeChosen = true;
        bool controller = Platform::Profile() == PlatformProfile::Console || pads > 0;
        t.SetIsInControllerMode(controller);
        t.SetIsInTouchMode(!controller);
    }
    if (!t.inputModeSwitchingDisabled) {
        // Controller input is tested first, so it wins when both kinds arrive in one frame.
        if (Input::gamepadActivityThisFrame() || padConnected || KeyboardNavigation()) {
            t.SetIsInControllerMode(true);
            t.SetIsInTouchMode(false);
        } else if (Input::touchCount() > 0 || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1)) {
            t.SetIsInTouchMode(true);
            t.SetIsInControllerMode(false);
        }
    }

    std::array<bool, kButtons> held{};
    auto set = [&](XPlatButton b, bool on) { held[static_cast<size_t>(b)] = held[static_cast<size_t>(b)] || on; };
    set(XPlatButton::Primary, Pressed(gameplay.Confirm()) || Pressed(mouse.Confirm()));
    set(XPlatButton::Back, Pressed(gameplay.Back()) || Pressed(mouse.Back()));
    set(XPlatButton::Retry, Pressed(gameplay.Retry()) || Pressed(mouse.Retry()));
    set(XPlatButton::Cycle, Pressed(gameplay.Cycle()) || Pressed(mouse.Cycle()));
    set(XPlatButton::Interactive1, Pressed(gameplay.Interactive1()) || Pressed(mouse.Interactive1()));
    set(XPlatButton::Interactive2, Pressed(gameplay.Interactive2()) || Pressed(mouse.Interactive2()));
    set(XPlatButton::Settings, Pressed(gameplay.Settings()) || Pressed(mouse.Settings()));
    set(XPlatButton::Up, Pressed(mouse.Up()) || move.y >= kDirectionPress);
    set(XPlatButton::Down, Pressed(mouse.Down()) || move.y <= -kDirectionPress);
    set(XPlatButton::Left, Pressed(mouse.Left()) || move.x <= -kDirectionPress);
    set(XPlatButton::Right, Pressed(mouse.Right()) || move.x >= kDirectionPress);

    // Over four frames of free, held, held, free, a button gets nothing, then Down and On, then
    // On, then Up alone. Buttons without a mapping above, such as Swipe and Pinch, stay false.
    for (int i = 0; i < kButtons; ++i) {
        auto b = static_cast<XPlatButton>(i);
        if (held[i] && !_wasHeld[i]) t.SetButtonDown(b, pointer);
        if (held[i]) t.SetButton(b, pointer);
        if (!held[i] && _wasHeld[i]) t.SetButtonUp(b, pointer);
    }
    _wasHeld = held;
}
