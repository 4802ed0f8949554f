#pragma once
// Store screenshots on demand: releasing Tab renders the component's camera once per size switched
// on, at that size whatever the window's, and writes each picture as a PNG into `path` (made when
// missing). The UI overlay is not part of the picture. Without a window there is nothing to render
// with: each shot is logged and skipped.
#include <ctime>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace Engine {
class Camera;
}

namespace Zephyn {

class ScreenShotTaker : public Engine::Behaviour {
    ZE_OBJECT(ScreenShotTaker, "Zephyn.ScreenShotTaker", Engine::Behaviour)

public:
    // Largest side of a shot in pixels.
    static constexpr int kMaxSide = 16384;

    // Which sizes a Tab release takes.
    bool iPhone_65 = false;
    bool iPhone_55 = false;
    bool iPad = false;
    bool custom = false;
    // The custom size in pixels; cut to whole pixels.
    Engine::Vector2 size;
    // Keeps the camera's background alpha in the file (RGBA); otherwise RGB.
    bool transparentBackground = false;
    // The folder the files go to.
    std::string path;
    // The camera to render; the one on this object when unset.
    Engine::Ref<Engine::Camera> _camera;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("iPhone_65", iPhone_65);
        v("iPhone_55", iPhone_55);
        v("iPad", iPad);
        v("custom", custom);
        v("size", size);
        v("transparentBackground", transparentBackground);
        v("path", path);
        v("_camera", _camera);
    }

    // One shot per size switched on: "iPhone6.5" 1242 x 2688, "iPhone5.5" 1242 x 2208,
    // "iPad" 2048 x 2732, then "custom"; all at scale 1.
    void GrabScreenShot();
    // One shot of thisWidth x thisHeight pixels times thisScale, named after type.
    void GrabScreenShot(const std::string& type, int thisWidth, int thisHeight, int thisScale);
    // "{path}/{local date and time}_{type}_screen_{width}x{height}.png", the time as
    // yyyy-MM-dd_HH-mm-ss; now, or at the given time.
    std::string ScreenShotName(const std::string& type, int width, int height) const;
    std::string ScreenShotName(const std::string& type, int width, int height, std::time_t when) const;

    void Update() override;
};

}  // namespace Zephyn
