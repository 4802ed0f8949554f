/*
 * Plays random gestures through HeadlessInput, one at a time, drawn from a single seeded
 * generator. On an idle frame Update may call Begin, which picks a gesture, sends its first
 * reports and sets _framesLeft; on later frames Continue counts that down, sends the moves and at
 * the end the release. Adding, removing or reordering a draw changes what follows for the same
 * seed.
 */
#include "engine/backend/headless/RandomInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/backend/headless/HeadlessInput.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Screen.h"

namespace Engine {
namespace {
constexpr int kFingerA = 0;
constexpr int kFingerB = 1;
}  // namespace

RandomInput::RandomInput(uint64_t seed) : _random(seed) {}

// The shift keeps the top 53 of 64 bits and the factor is 2^-53, giving a double in [0, 1).
// Narrowing it to float can round it up to 1, so high itself can come out, which is why the codes
// picked in Begin are clamped.
float RandomInput::Uniform(float low, float high) {
    // By hand rather than std::uniform_real_distribution, whose output differs between libraries.
    const double unit = double(_random() >> 11) * (1.0 / 9007199254740992.0);
    return low + float(unit) * (high - low);
}

Vector2 RandomInput::RandomPoint() {
    return Vector2(Uniform(0.0f, float(Screen::width())), Uniform(0.0f, float(Screen::height())));
}

void RandomInput::Update() {
    if (_gesture != Gesture::None) {
        Continue();
        return;
    }
    // Idle frames between gestures, so animations and sequences also get to run their course.
    if (Uniform(0.0f, 1.0f) < 0.6f) return;
    Begin();
}

// The thresholds are running totals: a tap has 25 chances in 100, a drag 45 - 25 = 20, a pinch 7,
// and so on. Sticks, triggers, plugging the pad and turning the screen leave _gesture at None, so
// they are over within this frame.
void RandomInput::Begin() {
    const float pick = Uniform(0.0f, 1.0f);
    if (pick < 0.25f) {
        _gesture = Gesture::Tap;
        _from = RandomPoint();
        _framesLeft = 1;
        HeadlessInput::TouchDown(kFingerA, _from);
    } else if (pick < 0.45f) {
        _gesture = Gesture::Drag;
        _from = RandomPoint();
        _to = RandomPoint();
        // At least 2, so that a move comes before the lift: with 2 frames, the first Continue
        // moves halfway and the second lifts.
        _framesTotal = _framesLeft = 2 + int(Uniform(0.0f, 30.0f));
        HeadlessInput::TouchDown(kFingerA, _from);
    } else if (pick < 0.52f) {
        _gesture = Gesture::Pinch;
        const Vector2 centre = RandomPoint();
        const Vector2 offset(Uniform(-300.0f, 300.0f), Uniform(-300.0f, 300.0f));
        const float scale = Uniform(0.2f, 3.0f);
        // The fingers sit opposite each other about centre, and scale stretches their distance: an
        // offset of (100, 0) with scale 2 moves them from 100 to 200 pixels either side. Nothing
        // keeps them within the screen.
        _from = centre + offset;
        _second = centre - offset;
        _to = centre + offset * scale;
        _secondTo = centre - offset * scale;
        _framesTotal = _framesLeft = 2 + int(Uniform(0.0f, 20.0f));
        HeadlessInput::TouchDown(kFingerA, _from);
        HeadlessInput::TouchDown(kFingerB, _second);
    } else if (pick < 0.67f) {
        _gesture = Gesture::Key;
        // Starts at 1, so key code 0 is not drawn.
        _code = 1 + int(Uniform(0.0f, float(int(KeyCode::Count) - 1)));
        if (_code >= int(KeyCode::Count)) _code = int(KeyCode::Count) - 1;
        _framesLeft = 1 + int(Uniform(0.0f, 3.0f));
        HeadlessInput::KeyDown(static_cast<KeyCode>(_code));
    } else if (pick < 0.80f) {
        _gesture = Gesture::Pad;
        _code = int(Uniform(0.0f, float(GamepadButton::Count)));
        if (_code >= int(GamepadButton::Count)) _code = int(GamepadButton::Count) - 1;
        _framesLeft = 1 + int(Uniform(0.0f, 3.0f));
        HeadlessInput::PadButton(static_cast<GamepadButton>(_code), true);
    } else if (pick < 0.88f) {
        // Sticks and triggers hold their value until the next move, as a resting thumb does.
        const float which = Uniform(0.0f, 1.0f);
        const bool right = Uniform(0.0f, 1.0f) < 0.5f;
        if (which < 0.7f) {
            const bool centre = Uniform(0.0f, 1.0f) < 0.4f;
            // The exact centre has its own chance, because a random pair would hardly ever hit it.
            HeadlessInput::Stick(right, centre ? Vector2(0.0f, 0.0f) : Vector2(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)));
        } else {
            HeadlessInput::Trigger(right, Uniform(0.0f, 1.0f) < 0.5f ? 0.0f : Uniform(0.0f, 1.0f));
        }
    } else if (pick < 0.96f) {
        _gesture = Gesture::Mouse;
        HeadlessInput::PointerMove(RandomPoint());
        const float what = Uniform(0.0f, 1.0f);
        if (what < 0.3f) {
            HeadlessInput::Scroll(Vector2(0.0f, Uniform(-3.0f, 3.0f)));
            // -1 tells Continue that no button is down and none needs releasing.
            _code = -1;
        } else if (what < 0.8f) {
            _code = int(Uniform(0.0f, 3.0f));
            if (_code > 2) _code = 2;
            HeadlessInput::MouseDown(_code);
        } else {
            _code = -1;
        }
        _framesLeft = 1;
    } else if (pick < 0.985f) {
        // A pad plugged out and back in.
        _padConnected = !_padConnected;
        HeadlessInput::PadConnected(_padConnected);
    } else {
        // The device turned: landscape and portrait, as a handheld's screen reports them.
        const bool portrait = Screen::width() > Screen::height();
        // portrait had to be worked out from the old size, before this swap: 1280 x 720 becomes
        // 720 x 1280 and is reported as portrait.
        Screen::SetSize(Screen::height(), Screen::width());
        Screen::SetOrientation(portrait ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
    }
}

void RandomInput::Continue() {
    --_framesLeft;
    switch (_gesture) {
    case Gesture::Tap:
        HeadlessInput::TouchUp(kFingerA, _from);
        break;
    case Gesture::Drag:
    case Gesture::Pinch: {
        // _framesLeft is already lowered here, so a total of 5 gives 0.2, 0.4, 0.6 and 0.8; at 1
        // the fingers lift or cancel instead of moving.
        const float t = 1.0f - float(_framesLeft) / float(_framesTotal);
        const Vector2 a = Vector2::LerpUnclamped(_from, _to, t);
        if (_framesLeft > 0) {
            HeadlessInput::TouchMove(kFingerA, a);
            if (_gesture == Gesture::Pinch) HeadlessInput::TouchMove(kFingerB, Vector2::LerpUnclamped(_second, _secondTo, t));
            return;
        }
        // Now and then a gesture is cancelled rather than lifted, as an incoming call does.
        if (Uniform(0.0f, 1.0f) < 0.1f) {
            HeadlessInput::TouchCancel(kFingerA);
            if (_gesture == Gesture::Pinch) HeadlessInput::TouchCancel(kFingerB);
        } else {
            HeadlessInput::TouchUp(kFingerA, _to);
            if (_gesture == Gesture::Pinch) HeadlessInput::TouchUp(kFingerB, _secondTo);
        }
        break;
    }
    case Gesture::Key:
        if (_framesLeft > 0) return;
        HeadlessInput::KeyUp(static_cast<KeyCode>(_code));
        break;
    case Gesture::Pad:
        if (_framesLeft > 0) return;
        HeadlessInput::PadButton(static_cast<GamepadButton>(_code), false);
        break;
    case Gesture::Mouse:
        if (_code >= 0) HeadlessInput::MouseUp(_code);
        break;
    case Gesture::None:
        break;
    }
    _gesture = Gesture::None;
}

long RandomInput::ResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    long kilobytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            // strtol skips the blanks after the colon and stops at the unit.
            kilobytes = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

}  // namespace Engine
