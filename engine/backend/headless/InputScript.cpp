/*
 * Turns a script's text into a list of commands, then plays them through HeadlessInput as frames
 * go by. The constructor splits the whole text; each Update first lets Continue carry on the
 * command in flight, then passes further commands to Run until one yields the frame. _busy records
 * what the next Update still owes, such as a release or a drag step. Wrong words and numbers come
 * to light when their command runs, and the first failure is kept and stops the script.
 */
#include "engine/backend/headless/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/backend/headless/HeadlessInput.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
// Slack for a clock that adds up frame times: ten steps of 0.1 sum to 0.9999999999999999, and
// without it "wait 1" would last a frame longer.
constexpr double kTimeEpsilon = 1e-9;
constexpr float kDefaultDragSeconds = 0.25f;
constexpr int kScriptFinger = 0;

// Every number of a script ends up in a float (positions, stick values) or in the clock.
constexpr double kLargestNumber = std::numeric_limits<float>::max();
constexpr double kLargestFinger = std::numeric_limits<int>::max();

enum class Number { Valid, NotANumber, OutOfRange };

// strtod must use up the whole word, so "12px" is NotANumber. It also reads "inf", "nan" and
// "1e999" (as infinity), which the last check turns into OutOfRange. The empty test comes first
// because strtod stops at once on the terminator of an empty text, which would then pass as 0.
Number ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return Number::NotANumber;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0') return Number::NotANumber;
    if (!std::isfinite(out) || std::fabs(out) > kLargestNumber) return Number::OutOfRange;
    return Number::Valid;
}
}  // namespace

InputScript::InputScript(const std::string& text, std::string sourceName) : _source(std::move(sourceName)) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The cut comes before any splitting, so '#' ends a log text as well: "log Score #3" looks
        // for "Score".
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        Command c;
        c.line = number;
        std::istringstream words(trimmed);
        words >> c.verb;
        // rest keeps the spacing between words for log and nolog; args holds the same text split
        // at white space.
        std::getline(words, c.rest);
        c.rest = Trim(c.rest);
        std::istringstream args(c.rest);
        for (std::string a; args >> a;) c.args.push_back(a);
        _commands.push_back(std::move(c));
    }
}

// A failure does not give null but a script with no commands and _failure already set. Such a
// script also counts as finished, so callers need to look at failed() as well.
std::unique_ptr<InputScript> InputScript::FromFile(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        auto script = std::make_unique<InputScript>("", path);
        script->_failure = "input script " + path + ": " + why;
        return script;
    };
    std::error_code error;
    // A folder opens like a file here and would read as an empty script that passes.
    if (std::filesystem::is_directory(path, error)) return refuse("is a folder, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return refuse("cannot be read");
    return std::make_unique<InputScript>(text.str(), path);
}

void InputScript::EndOfRun() {
    if (failed() || finished()) return;
    // Update moves _index on before it runs a command, so one in flight sits at _index - 1. With
    // nothing in flight _index is the next command, which exists because finished() was false.
    size_t at = _busy != Busy::None && _index > 0 ? _index - 1 : _index;
    Fail(_commands[at].line, "the run ended before the script did (this command had not finished)");
}

// Later failures are dropped so that the first cause stays. Run leans on this when a bad number
// has been reported and a usage message follows.
void InputScript::Fail(int line, const std::string& message) {
    if (_failure.empty()) _failure = _source + ":" + std::to_string(line) + ": " + message;
}

// A last command that touches a device needs one more Update before finished() turns true, as its
// Frame state is cleared there.
void InputScript::Update() {
    if (failed()) return;
    double now = Time::unscaledTimeAsDouble();
    while (!failed()) {
        if (_busy != Busy::None && !Continue(now)) return;
        if (_index >= _commands.size()) return;
        if (!Run(_commands[_index++], now)) return;
    }
}

// Releases end in Busy::Frame rather than None, so that the lift gets a frame of its own. A tap
// goes down at Update 1, lifts at Update 2, and the next command runs at Update 3.
bool InputScript::Continue(double now) {
    switch (_busy) {
        case Busy::None:
            return true;
        case Busy::Wait:
            if (now + kTimeEpsilon < _until) return false;
            _busy = Busy::None;
            return true;
        case Busy::Frame:
            _busy = Busy::None;
            return true;
        case Busy::TapUp:
            HeadlessInput::TouchUp(kScriptFinger, _from);
            _busy = Busy::Frame;
            return false;
        case Busy::Drag: {
            // A length of 0 counts as complete at once, which avoids dividing by zero. The default
            // 0.25 s at 0.1 s a frame gives moves at 0.4 and 0.8; at 1.2 the move goes exactly to
            // _to, and the lift waits for the next frame.
            double t = _dragSeconds <= 0 ? 1.0 : (now - _dragStart) / _dragSeconds;
            if (t >= 1.0 - kTimeEpsilon) {
                HeadlessInput::TouchMove(kScriptFinger, _to);
                _busy = Busy::DragUp;
            } else {
                HeadlessInput::TouchMove(kScriptFinger, Vector2::LerpUnclamped(_from, _to, static_cast<float>(t)));
            }
            return false;
        }
        case Busy::DragUp:
            HeadlessInput::TouchUp(kScriptFinger, _to);
            _busy = Busy::Frame;
            return false;
        case Busy::KeyUp:
            HeadlessInput::KeyUp(static_cast<KeyCode>(_code));
            _busy = Busy::Frame;
            return false;
        case Busy::PadUp:
            HeadlessInput::PadButton(static_cast<GamepadButton>(_code), false);
            _busy = Busy::Frame;
            return false;
        case Busy::MouseUp:
            HeadlessInput::MouseUp(_code);
            _busy = Busy::Frame;
            return false;
    }
    return true;
}

// True means the command needed no frame: a check that passed, or a wait already over. False means
// it yielded or failed.
bool InputScript::Run(const Command& c, double now) {
    const auto& a = c.args;
    std::vector<double> n(a.size());
    // A number that parses but cannot be used fails the script with its own message.
    auto number = [&](size_t i) {
        Number kind = ParseNumber(a[i], n[i]);
        if (kind == Number::OutOfRange)
            Fail(c.line, "\"" + a[i] + "\" is not a usable number (finite, at most 3.4e38 either way)");
        return kind == Number::Valid;
    };
    // Checks the count first so that number() stays within the words, and fills n at the same
    // positions as a. point() relies on those entries being filled.
    auto numbers = [&](size_t from, size_t count) {
        if (a.size() < from + count) return false;
        for (size_t i = from; i < from + count; ++i)
            if (!number(i)) return false;
        return true;
    };
    auto usage = [&](const char* form) {
        Fail(c.line, "expected \"" + std::string(form) + "\"");
        return false;
    };
    auto frame = [&] {
        _busy = Busy::Frame;
        return false;
    };
    auto point = [&](size_t i) { return Vector2(static_cast<float>(n[i]), static_cast<float>(n[i + 1])); };

    if (c.verb == "wait") {
        if (a.size() != 1 || !numbers(0, 1)) return usage("wait SECONDS");
        if (n[0] < 0) {
            Fail(c.line, "cannot wait " + a[0] + " seconds; give 0 or more");
            return false;
        }
        _until = now + n[0];
        _busy = Busy::Wait;
        // Asks at once whether the time is up, so "wait 0" costs no frame.
        return Continue(now);
    }
    if (c.verb == "tap") {
        if (a.size() != 2 || !numbers(0, 2)) return usage("tap X Y");
        _from = point(0);
        HeadlessInput::TouchDown(kScriptFinger, _from);
        _busy = Busy::TapUp;
        return false;
    }
    if (c.verb == "drag") {
        if ((a.size() != 4 && a.size() != 5) || !numbers(0, a.size())) return usage("drag X1 Y1 X2 Y2 [SECONDS]");
        if (a.size() == 5 && n[4] < 0) {
            Fail(c.line, "a drag cannot last " + a[4] + " seconds; give 0 or more");
            return false;
        }
        _from = point(0);
        _to = point(2);
        _dragSeconds = a.size() == 5 ? n[4] : kDefaultDragSeconds;
        _dragStart = now;
        HeadlessInput::TouchDown(kScriptFinger, _from);
        _busy = Busy::Drag;
        return false;
    }
    if (c.verb == "touch") {
        if (a.size() < 2 || !number(0)) return usage("touch ID down|move|up X Y");
        // The range test comes before the cast to int below, and the trunc comparison refuses
        // fractions: 2.5 becomes 2 and differs.
        if (n[0] < 0 || n[0] > kLargestFinger || n[0] != std::trunc(n[0])) {
            Fail(c.line, "touch ID " + a[0] + " is not a whole number from 0 to " +
                             std::to_string(std::numeric_limits<int>::max()));
            return false;
        }
        int finger = static_cast<int>(n[0]);
        if (a[1] == "cancel" && a.size() == 2) {
            HeadlessInput::TouchCancel(finger);
            return frame();
        }
        if (a.size() != 4 || !numbers(2, 2)) return usage("touch ID down|move|up X Y");
        if (a[1] == "down") HeadlessInput::TouchDown(finger, point(2));
        else if (a[1] == "move") HeadlessInput::TouchMove(finger, point(2));
        else if (a[1] == "up") HeadlessInput::TouchUp(finger, point(2));
        else return usage("touch ID down|move|up X Y");
        return frame();
    }
    if (c.verb == "key" || c.verb == "button") {
        bool key = c.verb == "key";
        const char* form = key ? "key NAME [down|up|press]" : "button NAME [down|up|press]";
        if (a.empty() || a.size() > 2) return usage(form);
        std::string how = a.size() == 2 ? a[1] : "press";
        if (how != "down" && how != "up" && how != "press") return usage(form);
        bool down = how != "up";
        if (key) {
            KeyCode k = HeadlessInput::ParseKey(a[0]);
            if (k == KeyCode::None) {
                Fail(c.line, "unknown key \"" + a[0] + "\"");
                return false;
            }
            down ? HeadlessInput::KeyDown(k) : HeadlessInput::KeyUp(k);
            _code = static_cast<int>(k);
        } else {
            auto b = HeadlessInput::ParsePadButton(a[0]);
            if (!b) {
                Fail(c.line, "unknown gamepad button \"" + a[0] + "\"");
                return false;
            }
            HeadlessInput::PadButton(*b, down);
            _code = static_cast<int>(*b);
        }
        // The press went out above; the release is left to Continue, which finds the key or button
        // in _code.
        if (how == "press") {
            _busy = key ? Busy::KeyUp : Busy::PadUp;
            return false;
        }
        return frame();
    }
    if (c.verb == "stick" || c.verb == "trigger") {
        bool stick = c.verb == "stick";
        size_t values = stick ? 2 : 1;
        if (a.size() != values + 1 || (a[0] != "left" && a[0] != "right") || !numbers(1, values))
            return usage(stick ? "stick left|right X Y" : "trigger left|right VALUE");
        if (stick)
            HeadlessInput::Stick(a[0] == "right", point(1));
        else
            HeadlessInput::Trigger(a[0] == "right", static_cast<float>(n[1]));
        return frame();
    }
    if (c.verb == "pointer") {
        // "pointer down left" also has two words; "down" is not a number, which records no
        // failure, so the command falls through to the button form below.
        if (a.size() == 2 && numbers(0, 2)) {
            HeadlessInput::PointerMove(point(0));
            return frame();
        }
        if (a.empty() || a.size() > 2 || (a[0] != "down" && a[0] != "up" && a[0] != "click"))
            return usage("pointer X Y | pointer down|up|click [left|right|middle]");
        auto b = HeadlessInput::ParseMouseButton(a.size() == 2 ? a[1] : "left");
        if (!b) return usage("pointer down|up|click [left|right|middle]");
        _code = *b;
        if (a[0] == "up") {
            HeadlessInput::MouseUp(*b);
            return frame();
        }
        HeadlessInput::MouseDown(*b);
        if (a[0] == "click") {
            _busy = Busy::MouseUp;
            return false;
        }
        return frame();
    }
    if (c.verb == "scroll") {
        if (a.size() != 2 || !numbers(0, 2)) return usage("scroll DX DY");
        HeadlessInput::Scroll(point(0));
        return frame();
    }
    if (c.verb == "log" || c.verb == "nolog") {
        if (c.rest.empty()) return usage("log TEXT");
        bool seen = _logs.Contains(c.rest);
        if (c.verb == "log" && !seen) Fail(c.line, "no log line contains \"" + c.rest + "\"");
        if (c.verb == "nolog" && seen) Fail(c.line, "a log line contains \"" + c.rest + "\"");
        // A passed check yields no frame, so several checks in a row run in the same Update.
        return !failed();
    }
    Fail(c.line, "unknown command \"" + c.verb + "\"");
    return false;
}

}  // namespace Engine
