#pragma once
// The window back end's side of rendering on request: it hands the render module a function that
// draws one camera into an offscreen target and reads the result back. Headless none is bound, so
// Camera::Render only counts.
#include <functional>
#include <vector>

#include "engine/core/math/Color.h"

namespace Engine {

class Camera;
class RenderTexture;
class VisualEffect;

class RenderBackend {
public:
    // Draws camera into a width x height target and fills pixels (rows from the bottom, RGBA);
    // false when it cannot. Main thread, called from inside Camera::Render.
    using OffscreenRenderer = std::function<bool(Camera& camera, int width, int height, std::vector<Color32>& pixels)>;

    // Null unbinds. Main thread.
    static void SetOffscreenRenderer(OffscreenRenderer renderer);
    static const OffscreenRenderer& offscreenRenderer();

    // Keeps what was drawn as the texture's contents.
    static void StorePixels(RenderTexture& texture, std::vector<Color32> pixels);
    // What VisualEffect::aliveParticleCount answers until the next frame drawn.
    static void SetAliveParticleCount(VisualEffect& effect, int count);
};

}  // namespace Engine
