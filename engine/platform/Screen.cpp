/*
 * Keeps the screen's state in one shared struct that the getters read and the setters write; no
 * call here reaches a real window. Size changes go through SetSize, which also maintains the safe
 * area. SwitchFullScreen alone raises the event, so SetFullScreen, SetFullScreenMode and
 * SetResolution change the mode silently. A reset hook puts back the defaults and drops the
 * event's handlers.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    Rect safeArea{0, 0, 1920, 1080};
    int refreshRate = 60;
    std::vector<Resolution> resolutions{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
    FullScreenMode mode = FullScreenMode::Windowed;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
// Built on first use, so it is ready even for calls made during another file's static
// initialisation.
ScreenState& S() {
    static ScreenState s;
    return s;
}
Event<bool>& SwitchedEvent() {
    static Event<bool> e;
    return e;
}
// The constant exists for its initialiser, which registers the hook before main runs.
const int kResetHook = Runtime::AddResetHook([] { Screen::Reset(); });
}  // namespace

std::string Resolution::ToString() const {
    return Format("{0} x {1} @ {2}Hz", width, height, refreshRate);
}

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() { return S().safeArea; }
const std::vector<Resolution>& Screen::resolutions() { return S().resolutions; }
Resolution Screen::currentResolution() { return {S().width, S().height, S().refreshRate}; }

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed, refreshRate);
}

void Screen::SetResolution(int width, int height, FullScreenMode mode, int refreshRate) {
    // A zero or negative size would divide by zero in every aspect computation downstream.
    if (width <= 0 || height <= 0) return;
    SetSize(width, height);
    S().mode = mode;
    // Zero (the default argument) or a negative rate keeps the current one.
    if (refreshRate > 0) S().refreshRate = refreshRate;
}

// MaximizedWindow counts as full screen too.
bool Screen::fullScreen() { return S().mode != FullScreenMode::Windowed; }
void Screen::SetFullScreen(bool fullScreen) {
    // Asking for full screen again keeps an exclusive or maximized mode instead of replacing it
    // with FullScreenWindow.
    if (fullScreen == Screen::fullScreen()) return;
    S().mode = fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
}
void Screen::SwitchFullScreen(bool fullScreen) {
    SetFullScreen(fullScreen);
    // Raised even when the state was already the requested one.
    SwitchedEvent().Invoke(fullScreen);
}
Event<bool>& Screen::fullScreenSwitched() { return SwitchedEvent(); }
FullScreenMode Screen::fullScreenMode() { return S().mode; }
void Screen::SetFullScreenMode(FullScreenMode mode) { S().mode = mode; }
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = S();
    // Must be compared before the size changes: a full 1920 x 1080 area follows a resize to 1280 x
    // 720, while an inset one stays as it was.
    bool safeWasFull = s.safeArea == Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    if (safeWasFull) s.safeArea = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
void Screen::SetSafeArea(const Rect& area) { S().safeArea = area; }
void Screen::SetResolutions(std::vector<Resolution> resolutions) {
    std::stable_sort(resolutions.begin(), resolutions.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    S().resolutions = std::move(resolutions);
}
void Screen::Reset() {
    S() = ScreenState{};
    SwitchedEvent().Clear();
}

}  // namespace Engine
