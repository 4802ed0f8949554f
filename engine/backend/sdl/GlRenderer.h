#pragma once
// The OpenGL 3.3 renderer: draws what the render components describe, once per frame, for every
// enabled camera that draws to the screen (lowest depth first). The background layers come first,
// farthest first, shaded from their sky values (GlSky.h); meshes are lit by the first
// directional light; sprites are drawn back to front after the opaque world, then lines, then what
// the game draws in each camera's post-render call (debug shapes), then the overlay (the UI layer
// draws there). Needs a current GL context; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math/Color.h"

namespace Engine {
class Camera;
}

namespace Engine::Sdl {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and uploads the built-in meshes. False (logged) when GL refuses.
    bool Init();
    // Draws one frame into the current framebuffer of width x height pixels.
    void Render(int width, int height);

    // Draws one camera, as the frame would but without the overlay, into an offscreen target of
    // width x height and reads it back (rows from the bottom, RGBA). False (logged) when GL cannot
    // make a target that size; the window's framebuffer is bound again afterwards.
    bool RenderCameraToTarget(Camera& camera, int width, int height, std::vector<Color32>& pixels);

    // Called after the world is drawn, with the framebuffer size; the UI draws here. Depth testing
    // is off and alpha blending on when it runs.
    void SetOverlay(std::function<void(int width, int height)> overlay) { _overlay = std::move(overlay); }

    // The next Render reads the finished frame back (rows from the bottom, RGBA).
    void CaptureNextFrame() { _captureNext = true; }
    bool hasCapture() const { return _captureWidth > 0; }
    // A pixel of the last capture, origin bottom-left; transparent black outside it.
    Color32 CapturedPixel(int x, int y) const;
    int captureWidth() const { return _captureWidth; }
    int captureHeight() const { return _captureHeight; }

    // Draw calls issued by the last Render (diagnostics).
    int drawCalls() const { return _drawCalls; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::function<void(int, int)> _overlay;
    bool _captureNext = false;
    std::vector<Color32> _capture;
    int _captureWidth = 0;
    int _captureHeight = 0;
    int _drawCalls = 0;
};

}  // namespace Engine::Sdl
