#pragma once
// Scripted input for headless runs (zephyn --headless --script FILE). One command a line, run in
// order on simulated time; '#' starts a comment. Every command that touches a device takes one
// frame of its own, so a check on the next line sees what that frame did.
//
//   wait SECONDS                         let simulated time pass
//   tap X Y                              finger 0 lands at (X, Y), lifts the next frame
//   drag X1 Y1 X2 Y2 [SECONDS]           finger 0 lands, moves evenly each frame (0.25 s default), lifts
//   touch ID down|move|up X Y            one finger of several; touch ID cancel
//   key NAME [down|up|press]             a keyboard key; press (the default) releases the next frame
//   button NAME [down|up|press]          a gamepad button (pad 0)
//   stick left|right X Y                 a gamepad stick (pad 0); trigger left|right VALUE
//   pointer X Y                          moves the mouse; pointer down|up|click [left|right|middle]
//   scroll DX DY                         the mouse wheel
//   log TEXT                             fails unless a log line since the start (the script's
//                                        creation) contains TEXT
//   nolog TEXT                           fails if one does
// Positions are pixels from the bottom-left corner.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class InputScript {
public:
    // sourceName names the script in failure messages.
    InputScript(const std::string& text, std::string sourceName = "script");
    // Reads a script file; a missing file or a folder fails the run at the first Update. Log lines
    // count from here on, so make it before the start scene loads.
    static std::unique_ptr<InputScript> FromFile(const std::string& path);

    // Call once per frame, before the frame is stepped; runs the commands that are due.
    void Update();

    bool finished() const { return _index >= _commands.size() && _busy == Busy::None; }
    // The run stops here: a script that has not finished fails, at the command it was on, since
    // the checks it did not reach would otherwise pass unseen.
    void EndOfRun();
    bool failed() const { return !_failure.empty(); }
    // "script.txt:4: no log line contains "TapEnd"" and the like; empty while all is well.
    const std::string& failure() const { return _failure; }

private:
    enum class Busy { None, Wait, TapUp, Drag, DragUp, KeyUp, PadUp, MouseUp, Frame };
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;
    };

    // Runs one command; false when it must yield the frame.
    bool Run(const Command& c, double now);
    // Advances a command that spans frames; true once it is done and the next may run.
    bool Continue(double now);
    void Fail(int line, const std::string& message);

    std::string _source;
    std::vector<Command> _commands;
    size_t _index = 0;
    std::string _failure;
    LogCapture _logs;

    Busy _busy = Busy::None;
    double _until = 0.0;
    double _dragStart = 0.0, _dragSeconds = 0.0;
    Vector2 _from, _to;
    int _code = 0;
};

}  // namespace Engine
