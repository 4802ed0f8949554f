// The frame state behind Input and the reports behind InputDevices.
#include <algorithm>
#include <array>

#include "engine/core/Exceptions.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/internal/InputDevices.h"
#include "engine/input/internal/InputModule.h"

namespace Engine {
namespace {

// Both counts size the state arrays below, and every index cast from an enum is checked against
// them before use.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
// Quick taps close together count up tapCount.
constexpr float kMultiTapSeconds = 0.5f;
constexpr float kMultiTapDistance_px = 40.0f;

// A switch reported by a back end: what it is now, and what happened since the last frame.
struct Switch {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    // Edges gather until LatchFrame clears them, and a repeated report of the same state adds
    // none. With held false, Set(true) then Set(false) before a latch leaves held false but both
    // edges true, which is how a quick press survives.
    void Set(bool pressed) {
        if (pressed && !held) wentDown = true;
        if (!pressed && held) wentUp = true;
        held = pressed;
    }
};

// One finger from landing until its end has been shown. The flags advance as shownBegan, then
// shownEnd once lifted, and LatchFrame erases the contact one latch after that.
struct Contact {
    int id = 0;
    Vector2 position;
    Vector2 lastFramePosition;
    bool shownBegan = false;
    bool lifted = false;
    bool shownEnd = false;
    bool canceled = false;
    int tapCount = 1;
};

// Sticks and triggers are plain levels, so just the last value before a latch is seen, whereas
// buttons keep their edges.
struct PadReport {
    bool connected = false;
    std::array<Switch, kPadButtons> buttons{};
    Vector2 leftStick, rightStick;
    float leftTrigger = 0, rightTrigger = 0;
};

// Device reports write the first half at any moment; LatchFrame copies it into the second half,
// which Input reads. Keeping them apart holds the answers steady within a frame even while new
// reports arrive.
struct State {
    // Reports since the last latch.
    std::array<Switch, kKeys> keys{};
    std::array<Switch, 3> mouse{};
    Vector2 pointer;
    Vector2 lastLatchedPointer;
    Vector2 scroll;
    std::vector<Contact> contacts;
    std::array<PadReport, Input::kMaxGamepads> pads{};
    bool gamepadReported = false;
    // Far enough in the past that a first finger landing at time 0 is not counted as a second tap:
    // 0 - (-1000) is well over 0.5.
    float lastTapEndTime = -1000.0f;
    Vector2 lastTapEndPosition;
    int lastTapCount = 0;

    // The frame's state.
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 framePointer;
    Vector2 frameScroll;
    std::vector<Touch> touches;
    std::array<GamepadState, Input::kMaxGamepads> framePads{};
    bool pointerActivity = false;
    bool gamepadActivity = false;
};

State& S() {
    static State s;
    return s;
}

PlatformProfile& ProfileSetting() {
    static PlatformProfile p = Platform::kDefaultProfile;
    return p;
}

// Lifted contacts are skipped, so an id reused before its old end was shown gets a fresh contact
// instead of reviving the old one. The pointer goes into the vector, so adding or erasing contacts
// can invalidate it.
Contact* FindContact(int id) {
    for (auto& c : S().contacts)
        if (c.id == id && !c.lifted) return &c;
    return nullptr;
}

bool MouseIsFinger() { return Platform::Profile() == PlatformProfile::Handheld; }

// The initializer runs during static initialization, purely for its side effect of registering the
// reset hook. The hook restores the default profile as well as the device state.
const bool registered = [] {
    Runtime::AddResetHook([] {
        InputDevices::Reset();
        Platform::SetProfile(Platform::kDefaultProfile);
    });
    return true;
}();

// Callers get a reference, so a bad pad index needs an object that outlives the call.
const GamepadState& RestingPad() {
    static const GamepadState pad;
    return pad;
}

}  // namespace

// From here on the frame loop drives LatchFrame through the DeviceLatch step; without the binding,
// reports would pile up unseen.
void StartInputModule() { FrameSteps::Bind(FrameStep::DeviceLatch, &InputDevices::LatchFrame); }

PlatformProfile Platform::Profile() { return ProfileSetting(); }
void Platform::SetProfile(PlatformProfile profile) { ProfileSetting() = profile; }

std::optional<PlatformProfile> Platform::ParseProfile(std::string_view text) {
    if (text == "desktop") return PlatformProfile::Desktop;
    if (text == "handheld") return PlatformProfile::Handheld;
    if (text == "console") return PlatformProfile::Console;
    return std::nullopt;
}

std::string Platform::ProfileName(PlatformProfile profile) {
    switch (profile) {
        case PlatformProfile::Handheld: return "handheld";
        case PlatformProfile::Console: return "console";
        default: return "desktop";
    }
}

namespace {
// The order must follow GamepadButton's enumerators, because both lookups below convert between
// position and enum value by a cast.
const std::array<std::string, kPadButtons>& PadNames() {
    static const std::array<std::string, kPadButtons> names = {
        "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "start",
        "select", "dpad/up", "dpad/down", "dpad/left", "dpad/right", "leftStickPress", "rightStickPress"};
    return names;
}
}  // namespace

const std::string& GamepadButtonControlName(GamepadButton button) {
    static const std::string empty;
    auto i = static_cast<size_t>(button);
    return i < kPadButtons ? PadNames()[i] : empty;
}

// Count doubles as the answer for an unknown name; passing it on to SetGamepadButton is harmless,
// since the bounds check there drops it.
GamepadButton GamepadButtonFromControlName(std::string_view name) {
    for (size_t i = 0; i < kPadButtons; ++i)
        if (PadNames()[i] == name) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

// Opposite directions cancel: left and right held together give 1 - 1 = 0. Up is positive y, and a
// diagonal gives (1, 1), which is not normalized.
Vector2 GamepadState::dpad() const {
    return {(IsHeld(GamepadButton::DpadRight) ? 1.0f : 0.0f) - (IsHeld(GamepadButton::DpadLeft) ? 1.0f : 0.0f),
            (IsHeld(GamepadButton::DpadUp) ? 1.0f : 0.0f) - (IsHeld(GamepadButton::DpadDown) ? 1.0f : 0.0f)};
}

void InputDevices::SetKey(KeyCode key, bool pressed) {
    // A negative code turns into a huge size_t, so the single upper bound rejects it too.
    auto i = static_cast<size_t>(key);
    if (key == KeyCode::None || i >= kKeys) return;
    S().keys[i].Set(pressed);
}

// The pointer is stored under every profile; the finger follows it only while the left button is
// held, because a hovering mouse has no contact to move.
void InputDevices::SetPointerPosition(Vector2 position) {
    S().pointer = position;
    if (MouseIsFinger() && S().mouse[0].held) FingerMove(kMouseFingerId, position);
}

void InputDevices::SetMouseButton(int button, bool pressed) {
    if (button < 0 || button > 2) return;
    // Read before Set overwrites it, so that a repeated press or release report does not start or
    // end the mouse's finger again. The finger lands at the last reported pointer position, so a
    // back end must report the move before the press.
    bool was = S().mouse[button].held;
    S().mouse[button].Set(pressed);
    if (button == 0 && MouseIsFinger() && was != pressed) {
        if (pressed)
            FingerDown(kMouseFingerId, S().pointer);
        else
            FingerUp(kMouseFingerId, S().pointer);
    }
}

void InputDevices::AddScroll(Vector2 delta) { S().scroll += delta; }

void InputDevices::FingerDown(int fingerId, Vector2 position) {
    if (Contact* c = FindContact(fingerId)) {
        c->position = position;
        return;
    }
    Contact c;
    c.id = fingerId;
    c.position = c.lastFramePosition = position;
    // Measured from the latest lift of any finger to this landing, with both limits inclusive.
    // After a lift at 10.0 s with tapCount 1, landing at 10.3 s and 30 px away gives 2; landing at
    // 10.6 s gives 1 again.
    float now = Time::unscaledTime();
    if (now - S().lastTapEndTime <= kMultiTapSeconds &&
        Vector2::Distance(position, S().lastTapEndPosition) <= kMultiTapDistance_px)
        c.tapCount = S().lastTapCount + 1;
    S().contacts.push_back(c);
}

void InputDevices::FingerMove(int fingerId, Vector2 position) {
    if (Contact* c = FindContact(fingerId)) c->position = position;
}

void InputDevices::FingerUp(int fingerId, Vector2 position) {
    if (Contact* c = FindContact(fingerId)) {
        c->position = position;
        // The contact stays in the list so LatchFrame can still show its end; only the mark
        // changes here. The lift's time, place and count are kept for the next FingerDown to build
        // on.
        c->lifted = true;
        S().lastTapEndTime = Time::unscaledTime();
        S().lastTapEndPosition = position;
        S().lastTapCount = c->tapCount;
    }
}

// The tap record is left untouched, so a cancelled finger does not count towards a multi-tap.
void InputDevices::FingerCancel(int fingerId) {
    if (Contact* c = FindContact(fingerId)) {
        c->lifted = true;
        c->canceled = true;
    }
}

void InputDevices::SetGamepadConnected(int pad, bool connected) {
    if (pad < 0 || pad >= Input::kMaxGamepads) return;
    PadReport& p = S().pads[pad];
    if (!connected) {
        // Releasing through Set gives each held button an up edge, so the next frame still sees
        // the release of a pad that was unplugged. Connecting or disconnecting does not count as
        // gamepad activity.
        for (auto& b : p.buttons) b.Set(false);
        p.leftStick = p.rightStick = Vector2::zero;
        p.leftTrigger = p.rightTrigger = 0;
    }
    p.connected = connected;
}

void InputDevices::SetGamepadButton(int pad, GamepadButton button, bool pressed) {
    auto i = static_cast<size_t>(button);
    if (pad < 0 || pad >= Input::kMaxGamepads || i >= kPadButtons) return;
    S().pads[pad].connected = true;
    S().pads[pad].buttons[i].Set(pressed);
    // Any report counts as activity at the next latch, even one that repeats the current value.
    S().gamepadReported = true;
}

void InputDevices::SetGamepadStick(int pad, bool right, Vector2 value) {
    if (pad < 0 || pad >= Input::kMaxGamepads) return;
    S().pads[pad].connected = true;
    (right ? S().pads[pad].rightStick : S().pads[pad].leftStick) = value;
    S().gamepadReported = true;
}

// Values are clamped to 0..1 here, while SetGamepadStick stores its vector as given.
void InputDevices::SetGamepadTrigger(int pad, bool right, float value) {
    if (pad < 0 || pad >= Input::kMaxGamepads) return;
    S().pads[pad].connected = true;
    (right ? S().pads[pad].rightTrigger : S().pads[pad].leftTrigger) = std::clamp(value, 0.0f, 1.0f);
    S().gamepadReported = true;
}

void InputDevices::ReleaseAll() {
    // Held keys get an up edge and keys already up get none, so the next frame reports just the
    // real releases.
    for (auto& k : S().keys) k.Set(false);
    for (int b = 0; b < 3; ++b) SetMouseButton(b, false);
    for (auto& c : S().contacts)
        if (!c.lifted) c.lifted = c.canceled = true;
    for (int p = 0; p < Input::kMaxGamepads; ++p)
        if (S().pads[p].connected) {
            // The disconnect path does the releasing and centring; the flag is then put back
            // before any latch can see it, so the pad never appears to drop out.
            SetGamepadConnected(p, false);
            S().pads[p].connected = true;
        }
}

// Copies each report into the frame's half, then clears the edges and the scroll, which must be
// counted in one frame only. Held states, positions and stick values carry over to the next latch.
void InputDevices::LatchFrame() {
    State& s = S();
    for (size_t i = 0; i < kKeys; ++i) {
        Switch& k = s.keys[i];
        s.keyDown[i] = k.wentDown;
        s.keyUp[i] = k.wentUp;
        s.keyHeld[i] = k.held;
        k.wentDown = k.wentUp = false;
    }
    bool mouseChange = false;
    for (int b = 0; b < 3; ++b) {
        Switch& m = s.mouse[b];
        s.mouseDown[b] = m.wentDown;
        s.mouseUp[b] = m.wentUp;
        s.mouseHeld[b] = m.held;
        mouseChange |= m.wentDown || m.wentUp;
        m.wentDown = m.wentUp = false;
    }
    s.framePointer = s.pointer;
    s.frameScroll = s.scroll;
    s.scroll = Vector2::zero;
    // Positions are compared between latches, so a pointer that moves away and returns within one
    // frame is not activity, but a click in place is.
    s.pointerActivity = mouseChange || s.framePointer != s.lastLatchedPointer || s.frameScroll != Vector2::zero;
    s.lastLatchedPointer = s.framePointer;

    // Fingers whose end was shown last frame leave now.
    std::erase_if(s.contacts, [](const Contact& c) { return c.shownEnd; });
    s.touches.clear();
    // A finger that lands and lifts before frame N shows Began in N, Ended in N+1, and is erased
    // at the start of N+2. The shownBegan test must come before the lifted test, or such a tap
    // would end without having begun.
    for (Contact& c : s.contacts) {
        Touch t;
        t.fingerId = c.id;
        t.position = c.position;
        t.tapCount = c.tapCount;
        if (!c.shownBegan) {
            // A finger lifted before its landing was shown ends in the next frame.
            t.phase = TouchPhase::Began;
            c.shownBegan = true;
        } else if (c.lifted) {
            t.phase = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // The last stretch of movement is reported with the end, so the deltas after Began add
            // up to the full path.
            t.deltaPosition = c.position - c.lastFramePosition;
            c.shownEnd = true;
        } else {
            t.deltaPosition = c.position - c.lastFramePosition;
            t.phase = t.deltaPosition == Vector2::zero ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        c.lastFramePosition = c.position;
        s.touches.push_back(t);
    }
    // A resting finger counts as pointer activity too, for as long as it is in the list.
    if (!s.touches.empty()) s.pointerActivity = true;

    bool padActivity = s.gamepadReported;
    s.gamepadReported = false;
    for (int p = 0; p < Input::kMaxGamepads; ++p) {
        PadReport& r = s.pads[p];
        GamepadState& g = s.framePads[p];
        g.connected = r.connected;
        g.leftStick = r.leftStick;
        g.rightStick = r.rightStick;
        g.leftTrigger = r.leftTrigger;
        g.rightTrigger = r.rightTrigger;
        for (size_t b = 0; b < kPadButtons; ++b) {
            g.held[b] = r.buttons[b].held;
            g.down[b] = r.buttons[b].wentDown;
            g.up[b] = r.buttons[b].wentUp;
            r.buttons[b].wentDown = r.buttons[b].wentUp = false;
        }
    }
    s.gamepadActivity = padActivity;

    // Must stay last: actions read the frame's state, and their callbacks may query Input, so
    // everything above has to be in place.
    detail::EvaluateInputActions();
}

// Assigning a fresh State also restores the tap record, so a tap before the reset cannot raise the
// count of one after it.
void InputDevices::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

// Indices follow landing order and shift down when an earlier finger leaves, so follow a finger
// across frames by fingerId, not by index.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw ArgumentOutOfRangeException("index");
    return S().touches[index];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

Vector3 Input::mousePosition() { return Vector3(S().framePointer.x, S().framePointer.y, 0.0f); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector2 Input::mouseScrollDelta() { return S().frameScroll; }

namespace {
bool KeyIn(const std::array<bool, kKeys>& a, KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeys && a[i];
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return KeyIn(S().keyDown, key); }
// A key pressed and released between two latches has keyHeld false; including keyDown makes it
// read as pressed for that one frame.
bool Input::GetKey(KeyCode key) { return KeyIn(S().keyHeld, key) || KeyIn(S().keyDown, key); }
bool Input::GetKeyUp(KeyCode key) { return KeyIn(S().keyUp, key); }
bool Input::anyKey() {
    // Starts at 1 to pass over KeyCode::None, which SetKey refuses to record.
    for (size_t i = 1; i < kKeys; ++i)
        if (S().keyHeld[i] || S().keyDown[i]) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (size_t i = 1; i < kKeys; ++i)
        if (S().keyDown[i]) return true;
    return false;
}

// The reference is to live frame state that the next latch overwrites; copy it to compare frames.
const GamepadState& Input::gamepad(int index) {
    if (index < 0 || index >= kMaxGamepads) return RestingPad();
    return S().framePads[index];
}

// Counts connected pads and is not an upper bound for indices: with pads 0 and 2 connected it
// returns 2.
int Input::gamepadCount() {
    int n = 0;
    for (auto& p : S().framePads) n += p.connected ? 1 : 0;
    return n;
}

bool Input::pointerActivityThisFrame() { return S().pointerActivity; }
bool Input::gamepadActivityThisFrame() { return S().gamepadActivity; }

}  // namespace Engine
