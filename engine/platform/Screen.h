#pragma once
// The screen the game draws to: its size, density, safe area, the resolutions the display offers
// and the full-screen and orientation switches. Headless, every value is set by tests or by the
// command line; the window back end keeps them in step with the real window.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"

namespace Engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;

    // "1920 x 1080 @ 60Hz"
    std::string ToString() const;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    // Size of the drawable area in pixels.
    static int width();
    static int height();
    // Pixels per inch; 0 when the device does not say.
    static float dpi();
    // The part of the screen free of notches and rounded corners, in pixels, origin bottom-left.
    static Rect safeArea();
    // The display's modes, smallest first.
    static const std::vector<Resolution>& resolutions();
    static Resolution currentResolution();
    // Changes the drawable size (headless: at once) and the full-screen switch.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    static void SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    // The player's own switch (F11 or Alt+Enter on a window): sets full screen like SetFullScreen
    // and raises fullScreenSwitched with the new state, so the game's settings can follow.
    static void SwitchFullScreen(bool fullScreen);
    static Event<bool>& fullScreenSwitched();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // Back ends and tests. SetSize keeps a safe area that covered the whole screen covering it.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    static void SetResolutions(std::vector<Resolution> resolutions);
    // Back to the headless defaults: 1920 x 1080 at 96 dpi, windowed, landscape.
    static void Reset();
};

}  // namespace Engine
