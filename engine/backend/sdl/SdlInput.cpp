/*
 * Translates SDL events into calls on InputDevices, with one InputState shared through S(). Start
 * stores the window that Drawable measures and opens the controllers already present; Stop closes
 * them and forgets the window. In between, HandleEvent takes one event at a time, converts
 * scancodes, buttons and coordinates with the tables and helpers above it, and passes the result
 * on at once. Controller events first go through PadOf, which turns SDL's instance id into an
 * index into pads. Rumble runs the other way, from the engine to the pad that HandleEvent last saw
 * in use.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/internal/InputDevices.h"
#include "engine/platform/Screen.h"

namespace Engine::Sdl {
namespace {
constexpr LogTag kInput{"Input"};


// A slot is free when controller is null. SDL reports one stick axis per event while the engine
// takes both at once, so sticks remembers the last value of each axis: index 0 is the left stick,
// 1 the right.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
    Vector2 sticks[2];
};

struct InputState {
    bool started = false;
    // Borrowed from the caller of Start and used just for its sizes. While it is null, Drawable
    // falls back to Screen.
    SDL_Window* window = nullptr;
    std::array<Pad, Input::kMaxGamepads> pads;
    // An index into pads, or -1 for none. CloseController resets it when that pad goes, so Rumble
    // does not reach for a closed controller.
    int lastActivePad = -1;
    // SDL finger ids are 64-bit and arbitrary; the engine wants small ids, 0 being the mouse's.
    std::map<SDL_FingerID, int> fingers;
};

InputState& S() {
    static InputState s;
    return s;
}

struct ScancodeKey {
    SDL_Scancode scancode;
    KeyCode key;
};

// Letters are absent because both lookups compute them. Order matters where two scancodes share a
// key: ScancodeOf takes the first match, so KeyCode::Return is named after the main Enter key,
// while the keypad's Enter still reports Return when pressed.
constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_0, KeyCode::Alpha0}, {SDL_SCANCODE_1, KeyCode::Alpha1}, {SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDL_SCANCODE_3, KeyCode::Alpha3}, {SDL_SCANCODE_4, KeyCode::Alpha4}, {SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDL_SCANCODE_6, KeyCode::Alpha6}, {SDL_SCANCODE_7, KeyCode::Alpha7}, {SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDL_SCANCODE_9, KeyCode::Alpha9}, {SDL_SCANCODE_F1, KeyCode::F1}, {SDL_SCANCODE_F2, KeyCode::F2},
    {SDL_SCANCODE_F3, KeyCode::F3}, {SDL_SCANCODE_F4, KeyCode::F4}, {SDL_SCANCODE_F5, KeyCode::F5},
    {SDL_SCANCODE_F6, KeyCode::F6}, {SDL_SCANCODE_F7, KeyCode::F7}, {SDL_SCANCODE_F8, KeyCode::F8},
    {SDL_SCANCODE_F9, KeyCode::F9}, {SDL_SCANCODE_F10, KeyCode::F10}, {SDL_SCANCODE_F11, KeyCode::F11},
    {SDL_SCANCODE_F12, KeyCode::F12}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace}, {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_INSERT, KeyCode::Insert}, {SDL_SCANCODE_HOME, KeyCode::Home}, {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow}, {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow}, {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_MINUS, KeyCode::Minus}, {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_COMMA, KeyCode::Comma}, {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash}, {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon}, {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
};

// The inverse of KeyFromScancode, used by KeyName. Letters rely on A to Z being consecutive in
// both enums: KeyCode::C is two past A, which gives SDL_SCANCODE_C.
SDL_Scancode ScancodeOf(KeyCode key) {
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return SDL_Scancode(SDL_SCANCODE_A + (static_cast<int>(key) - static_cast<int>(KeyCode::A)));
    for (const ScancodeKey& k : kKeys)
        if (k.key == key) return k.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

struct PadButton {
    SDL_GameControllerButton sdl;
    GamepadButton engine;
};

// SDL names the face buttons by letter and the engine by position, so A, the bottom one in SDL's
// layout, becomes South. A button missing from this table is not reported, though pressing it
// still marks the pad as the active one.
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::East},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Select},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStickPress},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStickPress},
};

// Drawable size and the factor from window units to drawable pixels (2 on many high-density screens).
void Drawable(float& width, float& height, float& scaleX, float& scaleY) {
    // These values stand when there is no window or its sizes cannot be had, so callers always get
    // a usable size and a factor of 1.
    width = static_cast<float>(Screen::width());
    height = static_cast<float>(Screen::height());
    scaleX = scaleY = 1.0f;
    SDL_Window* window = S().window;
    if (!window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Without a drawable size the window size takes its place, which makes both factors 1.
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(window, &dw, &dh);
    // The check on ww and wh also keeps the divisions below from dividing by zero. A 1280x720
    // window with a 2560x1440 drawable gives factors of 2.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        width = static_cast<float>(dw);
        height = static_cast<float>(dh);
        scaleX = static_cast<float>(dw) / static_cast<float>(ww);
        scaleY = static_cast<float>(dh) / static_cast<float>(wh);
    }
}

// SDL counts mouse positions in window units from the top-left corner, so they are scaled first
// and then flipped. With a 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1440
// - 100) = (200, 1340).
Vector2 MousePixels(int x, int y) {
    float w, h, sx, sy;
    Drawable(w, h, sx, sy);
    return Vector2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy);
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so they are
// multiplied by the drawable size and need no window scale. On a 2560x1440 drawable (0.25, 0.25)
// becomes (640, 1080).
Vector2 FingerPixels(float x, float y) {
    float w, h, sx, sy;
    Drawable(w, h, sx, sy);
    return Vector2(x * w, (1.0f - y) * h);
}

// Looks up the engine's id for an SDL finger. With create set, an unknown finger gets the smallest
// free id; without it the answer is -1, so that a move or lift of a finger whose touch was never
// seen, or was dropped on focus loss, does not start a new one.
int FingerIdFor(SDL_FingerID id, bool create) {
    auto& fingers = S().fingers;
    auto it = fingers.find(id);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    // The search starts just past the mouse's id so that a touch is never taken for the mouse. Ids
    // are reused: with fingers 1 and 2 down, lifting 1 and touching again gives 1, not 3.
    int next = InputDevices::kMouseFingerId + 1;
    auto taken = [&](int candidate) {
        return std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == candidate; });
    };
    while (taken(next)) ++next;
    fingers[id] = next;
    return next;
}

// Sint16 reaches -32768, one step further than its positive end, so dividing by 32767 gives
// slightly less than -1 there; the clamp brings it back to -1.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

// Takes a device index, which is SDL's position in the current list and shifts as devices come and
// go. The instance id read from it stays the same while the controller is connected, so that is
// what the pad keeps and later events are matched against.
void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    auto& pads = S().pads;
    // The same controller can arrive twice, once from the loop in Start and once from SDL's own
    // device-added event. Without this check it would fill two slots.
    for (const Pad& p : pads)
        if (p.controller && p.instance == instance) return;
    auto slot = std::find_if(pads.begin(), pads.end(), [](const Pad& p) { return p.controller == nullptr; });
    if (slot == pads.end()) {
        Debug::LogWarning(kInput, "more controllers than the game has pads for; ignoring the new one");
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Debug::LogWarning(kInput, std::string("cannot open a controller (") + SDL_GetError() + ")");
        return;
    }
    *slot = Pad{controller, instance, {}};
    InputDevices::SetGamepadConnected(static_cast<int>(slot - pads.begin()), true);
}

// Takes an instance id, unlike OpenController. An id without a slot is ignored, as for a
// controller that was turned away because the pads were full.
void CloseController(SDL_JoystickID instance) {
    const int pad = SdlInput::PadOf(instance);
    if (pad < 0) return;
    Pad& p = S().pads[pad];
    // The handle is closed before the slot is cleared, since the slot holds the only pointer to it
    // here. Clearing makes the slot free for the next controller and drops its stick values.
    SDL_GameControllerClose(p.controller);
    p = Pad{};
    InputDevices::SetGamepadConnected(pad, false);
    if (S().lastActivePad == pad) S().lastActivePad = -1;
}

}  // namespace

bool SdlInput::Start(SDL_Window* window) {
    // Stored before the subsystem starts, so mouse and touch positions are scaled properly even
    // when controllers are unavailable and Start returns false.
    S().window = window;
    // A second Start keeps the running subsystem and just takes the new window and looks for
    // controllers again; SDL counts subsystem starts, and Stop gives back one.
    if (!S().started) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Debug::LogWarning(kInput, std::string("no controller support (") + SDL_GetError() + ")");
            return false;
        }
        S().started = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    return true;
}

void SdlInput::Stop() {
    InputState& s = S();
    // Controllers are closed while their subsystem still runs. CloseController also tells
    // InputDevices that each pad is gone.
    for (int i = 0; i < Input::kMaxGamepads; ++i)
        if (s.pads[i].controller) CloseController(s.pads[i].instance);
    s.fingers.clear();
    s.window = nullptr;
    if (s.started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.started = false;
    }
}

// Free slots are skipped by their null controller, whatever instance they hold.
int SdlInput::PadOf(int32_t instanceId) {
    const auto& pads = S().pads;
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i].controller && pads[i].instance == instanceId) return static_cast<int>(i);
    return -1;
}

// Works on the physical key position, so the key right of Tab is KeyCode::Q on an AZERTY keyboard
// too. The letter range is computed and the rest is searched in kKeys.
KeyCode SdlInput::KeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KeyCode(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    for (const ScancodeKey& k : kKeys)
        if (k.scancode == scancode) return k.key;
    return KeyCode::None;
}

std::string SdlInput::KeyName(KeyCode key) {
    const SDL_Scancode scancode = ScancodeOf(key);
    if (scancode != SDL_SCANCODE_UNKNOWN) {
        // Going through the keycode is what brings in the player's layout, as a scancode alone
        // names a position. SDL returns an empty string, not null, for a key without a name, so
        // both are tested before falling back.
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(scancode));
        if (name && *name) return name;
    }
    return KeyDisplayName(key);
}

// Returns true for input events even when nothing is passed on, such as key repeats, unmapped keys
// or unknown pads; false means the event is of another kind.
bool SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
            InputDevices::SetPointerPosition(MousePixels(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also send a touch as a made-up mouse click. Dropping it here keeps one tap
            // from counting as both a finger and a mouse button.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            // The position goes first so that the press is registered where it happened, even if
            // no motion event came before. Side buttons leave button at -1 and still move the
            // pointer.
            InputDevices::SetPointerPosition(MousePixels(e.button.x, e.button.y));
            if (button >= 0) InputDevices::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 delta(e.wheel.preciseX, e.wheel.preciseY);
            // With flipped scrolling SDL reports both axes with the opposite sign; negating them
            // gives the same direction on every system.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = Vector2(-delta.x, -delta.y);
            InputDevices::AddScroll(delta);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated downs; only the first is a press to the engine.
            if (e.key.repeat) return true;
            const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
            if (key != KeyCode::None) InputDevices::SetKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
            InputDevices::FingerDown(FingerIdFor(e.tfinger.fingerId, true), FingerPixels(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION: {
            const int id = FingerIdFor(e.tfinger.fingerId, false);
            if (id >= 0) InputDevices::FingerMove(id, FingerPixels(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = FingerIdFor(e.tfinger.fingerId, false);
            if (id >= 0) InputDevices::FingerUp(id, FingerPixels(e.tfinger.x, e.tfinger.y));
            // The id is looked up before this removes it. Forgetting the finger frees its small id
            // for the next touch.
            S().fingers.erase(e.tfinger.fingerId);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION: {
            const int pad = PadOf(e.caxis.which);
            if (pad < 0) return true;
            Pad& p = S().pads[pad];
            const float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                // SDL's stick y grows downwards; the engine's grows up.
                case SDL_CONTROLLER_AXIS_LEFTX: p.sticks[0].x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: p.sticks[0].y = -v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: p.sticks[1].x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: p.sticks[1].y = -v; break;
                // SDL triggers run from 0 to 32767, so v is already 0 to 1; the max guards against
                // a negative reading. The bool picks the trigger, false for left and true for
                // right.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: InputDevices::SetGamepadTrigger(pad, false, std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: InputDevices::SetGamepadTrigger(pad, true, std::max(0.0f, v)); break;
                default: return true;
            }
            const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
            // In SDL's axis order the four stick axes come before the triggers, so this comparison
            // keeps trigger events out. The whole stick is sent, the unchanged axis coming from
            // the Pad.
            if (e.caxis.axis <= SDL_CONTROLLER_AXIS_RIGHTY) InputDevices::SetGamepadStick(pad, right, p.sticks[right ? 1 : 0]);
            S().lastActivePad = pad;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int pad = PadOf(e.cbutton.which);
            if (pad < 0) return true;
            for (const PadButton& b : kPadButtons)
                if (b.sdl == e.cbutton.button)
                    InputDevices::SetGamepadButton(pad, b.engine, e.type == SDL_CONTROLLERBUTTONDOWN);
            S().lastActivePad = pad;
            return true;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us; let go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                InputDevices::ReleaseAll();
                S().fingers.clear();
            }
            // Focus loss is handled here but still counts as a window event, so the caller gets
            // false.
            return false;
        default: return false;
    }
}

bool SdlInput::Rumble(float lowStrength, float highStrength, int milliseconds) {
    InputState& s = S();
    int pad = s.lastActivePad;
    // Before any pad has been used, or after the active one was pulled out, the first occupied
    // slot is taken.
    if (pad < 0)
        for (int i = 0; i < Input::kMaxGamepads && pad < 0; ++i)
            if (s.pads[i].controller) pad = i;
    if (pad < 0) return false;
    // Clamped before the cast because a float outside the range of Uint16 has no defined
    // conversion. 0.5 gives 32767, the fraction being cut off.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(s.pads[pad].controller, strength(lowStrength), strength(highStrength),
                                    static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}

// The first number drives the low-frequency motor, a heavy thud, and the second the high-frequency
// one, a light buzz; the third is milliseconds. Selection leaves the low motor still for a faint
// tick. The result of Rumble is ignored, so without a pad nothing happens.
void SdlInput::PlayPattern(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: Rumble(0.0f, 0.25f, 30); break;
        case HapticPattern::Success: Rumble(0.5f, 0.7f, 120); break;
        case HapticPattern::LightImpact: Rumble(0.3f, 0.4f, 50); break;
        case HapticPattern::SoftImpact: Rumble(0.4f, 0.2f, 80); break;
    }
}

}  // namespace Engine::Sdl
