#pragma once
// The game's abstract buttons; the value doubles as the index into the table's name list.

enum class XPlatButton {
    Primary = 0,
    Back = 1,
    Swipe = 2,
    Up = 3,
    Right = 4,
    Down = 5,
    Left = 6,
    Settings = 7,
    Pan = 8,
    Pinch = 9,
    Rotate = 10,
    Retry = 11,
    Cycle = 12,
    Interactive1 = 13,
    Interactive2 = 14,
};
