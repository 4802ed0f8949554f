/*
 * Holds the frame's input state under string keys, with three entries per button: the name with
 * Down, the bare name and the name with Up. The feed writes through the Set calls, queries read
 * until LateUpdate clears the flags, and Update announces mode changes in between. The frame opens
 * on its first access, from the feed or from a query. Flags last one frame while positions
 * persist, so a held button must be written again each frame.
 */
#include "foundation/input/XPlatInputManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "foundation/input/XPlatInputFeed.h"

using namespace Engine;

namespace {
// The order must match XPlatButton, whose values index this list: Cycle is 12 and so is the index
// of its name here.
const char* const kButtonNames[] = {"Primary", "Back",  "Swipe", "Up",    "Right",        "Down",        "Left",
                                    "Settings", "Pan",  "Pinch", "Rotate", "Retry",       "Cycle",       "Interactive1",
                                    "Interactive2"};
}  // namespace

XPlatInputManager::XPlatInputManager() : buttons(std::begin(kButtonNames), std::end(kButtonNames)) {}

XPlatInputManager::~XPlatInputManager() = default;

void XPlatInputManager::Initialize() {
    BuildTables();
    // An existing feed is kept, as a second one would hook a second writer.
    if (!_feed) _feed = std::make_unique<XPlatInputFeed>(*this);
}

void XPlatInputManager::OnEnable() {
    // Builds only when empty, so enabling again keeps recorded positions and times.
    if (actions.empty()) BuildTables();
}

void XPlatInputManager::OnDestroy() {
    ManagerSingleton::OnDestroy();
    // Destroying the feed removes its frame hook, so Write is no longer called on a destroyed
    // table.
    _feed.reset();
}

void XPlatInputManager::BuildTables() {
    actions.clear();
    positions.clear();
    times.clear();
    // Primary yields PrimaryDown, Primary and PrimaryUp; the 15 default names make 45 keys in each
    // map.
    for (const std::string& n : buttons)
        for (const std::string& key : {n + "Down", n, n + "Up"}) {
            actions[key] = false;
            positions[key] = Vector3();
            times[key] = 0.0f;
        }
}

bool XPlatInputManager::Valid(Button button) const {
    int v = static_cast<int>(button);
    if (v >= 0 && v < static_cast<int>(buttons.size())) return true;
    // The name list cannot be indexed with it; ignore the call.
    Debug::LogWarning(Format("#InputSystem#Ignoring input button {0}, which is not a known button", v));
    return false;
}

std::string XPlatInputManager::ButtonName(Button button) const {
    return Valid(button) ? buttons[static_cast<size_t>(button)] : std::string();
}

// Does its work once a frame, until LateUpdate clears the flag. Directions fall back to zero if
// nothing writes them afterwards; the cursor position is kept.
void XPlatInputManager::FirstAccess() {
    if (_inputProcessed) return;
    _inputProcessed = true;
    _cursorDirection = Vector2::zero;
    _aimDirection = Vector2::zero;
}

bool XPlatInputManager::Action(Button button, const char* suffix) {
    FirstAccess();
    if (!Valid(button)) return false;
    // find() adds no entry for an unknown key, which then reads as not pressed.
    auto it = actions.find(buttons[static_cast<size_t>(button)] + suffix);
    return it != actions.end() && it->second;
}

Vector3 XPlatInputManager::Position(Button button, const char* suffix) {
    FirstAccess();
    if (!Valid(button)) return Vector3();
    auto it = positions.find(buttons[static_cast<size_t>(button)] + suffix);
    return it != positions.end() ? it->second : Vector3();
}

bool XPlatInputManager::IsButtonDown(Button button) { return Action(button, "Down"); }
bool XPlatInputManager::IsButton(Button button) { return Action(button, ""); }
bool XPlatInputManager::IsButtonUp(Button button) { return Action(button, "Up"); }
Vector3 XPlatInputManager::GetPositionDown(Button button) { return Position(button, "Down"); }
Vector3 XPlatInputManager::GetPosition(Button button) { return Position(button, ""); }
Vector3 XPlatInputManager::GetPositionUp(Button button) { return Position(button, "Up"); }

Vector3 XPlatInputManager::CursorPosition() {
    FirstAccess();
    return _cursorPosition;
}

Vector2 XPlatInputManager::CursorDirection() {
    FirstAccess();
    return _cursorDirection;
}

Vector2 XPlatInputManager::AimDirection() {
    FirstAccess();
    return _aimDirection;
}

// Counts as a table access but plays nothing.
void XPlatInputManager::Rumble(VibrationType) { FirstAccess(); }

void XPlatInputManager::SetButtonDown(Button button, Vector3 position) {
    if (!Valid(button)) return;
    const std::string& n = buttons[static_cast<size_t>(button)];
    std::string key = n + "Down";
    actions[key] = true;
    positions[key] = position;
    times[key] = Time::time();
    // A new press forgets the last hold and release times, so GetButtonUpTime returns -1 until
    // this press ends.
    times.erase(n);
    times.erase(n + "Up");
    if (debugLogging) Debug::Log(Format("#InputSystem#{0} DOWN {1}", n, position));
}

void XPlatInputManager::SetButton(Button button, Vector3 position) {
    if (!Valid(button)) return;
    const std::string& n = buttons[static_cast<size_t>(button)];
    actions[n] = true;
    positions[n] = position;
    times[n] = Time::time();
    if (debugLogging) Debug::Log(Format("{0} ON {1}", n, position));
}

void XPlatInputManager::SetButtonUp(Button button, Vector3 position) {
    if (!Valid(button)) return;
    const std::string& n = buttons[static_cast<size_t>(button)];
    std::string key = n + "Up";
    actions[key] = true;
    positions[key] = position;
    times[key] = Time::time();
    if (debugLogging) Debug::Log(Format("#InputSystem#{0} UP {1}", n, position));
}

// Gives -1 for an unknown button or a missing entry; before the first press it is the 0 set by
// BuildTables.
float XPlatInputManager::GetButtonDownTime(Button button) const {
    if (!Valid(button)) return -1.0f;
    auto it = times.find(buttons[static_cast<size_t>(button)] + "Down");
    return it != times.end() ? it->second : -1.0f;
}

float XPlatInputManager::GetButtonUpTime(Button button) const {
    if (!Valid(button)) return -1.0f;
    auto it = times.find(buttons[static_cast<size_t>(button)] + "Up");
    return it != times.end() ? it->second : -1.0f;
}

void XPlatInputManager::SetIsInTouchMode(bool value) {
    // With touch mode disabled, every request becomes false.
    bool v = value && enableTouchMode;
    // The flag stays set if the mode flips back before Update, so handlers may be told the value
    // they already had.
    if (v != _isInTouchMode) _touchModeChanged = true;
    _isInTouchMode = v;
}

void XPlatInputManager::SetIsInControllerMode(bool value) {
    bool v = value && enableControllerMode;
    if (v != _isInControllerMode) _controllerModeChanged = true;
    _isInControllerMode = v;
}

void XPlatInputManager::Update() {
    FirstAccess();
    if (_touchModeChanged && OnTouchModeChange.HasHandlers()) OnTouchModeChange.Invoke(_isInTouchMode);
    if (_controllerModeChanged && OnControllerModeChange.HasHandlers())
        OnControllerModeChange.Invoke(_isInControllerMode);
    _touchModeChanged = false;
    _controllerModeChanged = false;
}

// Ends the frame: the next access, be it a query or the feed's write, opens a new one.
void XPlatInputManager::LateUpdate() {
    _inputProcessed = false;
    for (const std::string& n : buttons) {
        actions[n + "Down"] = false;
        actions[n] = false;
        actions[n + "Up"] = false;
    }
}

ZE_REGISTER(XPlatInputManager)
