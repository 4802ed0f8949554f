#pragma once
// The device back end of the cross-platform input table. Once per frame, in the engine's input
// phase and after the table's first access of the frame, it turns the game's action maps (gamepad,
// keyboard and mouse) into the table's buttons, pointer, directions and input modes:
//   Confirm -> Primary; Back, Retry, Cycle, Interactive1, Interactive2, Settings -> the same names;
//   the keyboard arrows, the d-pad and the left stick (past half way) -> Up, Down, Left, Right;
//   the pointer position (or the first finger) -> cursor; left stick -> movement direction
//   (the Pan analog); right stick -> aim direction (the Rotate analog).
// Connecting a gamepad, gamepad input and bound keyboard keys other than Escape switch the table
// to controller mode, pointer and touch input to touch mode, unless the game states have disabled
// switching. Before any input the profile and the pads decide: controller mode on a console or
// with a gamepad connected, touch mode otherwise.
#include <array>
#include <memory>

#include "foundation/input/PlayerControls.h"
#include "foundation/input/XPlatButton.h"

class XPlatInputManager;

class XPlatInputFeed {
public:
    explicit XPlatInputFeed(XPlatInputManager& table);
    ~XPlatInputFeed();
    XPlatInputFeed(const XPlatInputFeed&) = delete;
    XPlatInputFeed& operator=(const XPlatInputFeed&) = delete;

    // The frame's writes; the input phase calls it.
    void Write();

    // Off leaves the table to whoever writes it by hand (tests of the table itself); on by default.
    static bool enabled;

private:
    static constexpr int kButtons = 15;
    XPlatInputManager& _table;
    PlayerControls _controls;
    std::array<bool, kButtons> _wasHeld{};
    bool _modeChosen = false;
    // Gamepads connected at the last write; one more is a newly connected pad.
    int _padsConnected = 0;
    int _hook = 0;
};
