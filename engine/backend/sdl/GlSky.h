#pragma once
// The background layers behind the world ("Unlit/Background..." materials): a full-screen quad
// shaded in viewport space from the values the camera controller writes into the layer's block:
//   "_ColorMain1"         the sky's colour (else the material's "_BaseColor"/"_Color"); its alpha
//                         is the layer's opacity, so a translucent sky dims what lies behind it;
//   "_ColorGlow"          a glow blended in around "_ScreenPositionGlow" (else "_Center", else the
//                         middle), "_GlowAmount" its weight at the centre (1 unset), falling to
//                         nothing at kGlowRadius + "_GlowSizeAdjust" view heights, the falloff
//                         raised to "_GlowPower" (1 unset); no glow colour, no glow;
//   "_Fade"               0..1: a hole opened around "_ScreenPositionFade" (the galaxy's
//                         "_ScreenPosition"), reaching the farthest corner at 1, so the layer
//                         behind shows through.
// Main thread, with the GL context current.
#include <epoxy/gl.h>

#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

namespace Engine {
class Renderer;
struct Matrix4x4;
}

namespace Engine::Sdl {

// What one layer draws with this frame, read from its block over its material.
struct SkyLook {
    Color main = Color::white;
    Color glow = Color(0, 0, 0, 0);
    float glowAmount = 0.0f;  // 0 when the layer has no glow colour
    Vector2 glowCentre = Vector2(0.5f, 0.5f);
    float glowRadius = 0.0f;  // view heights
    float glowPower = 1.0f;
    float fade = 0.0f;
    Vector2 fadeCentre = Vector2(0.5f, 0.5f);
};

class GlSky {
public:
    // The glow's reach with no size adjustment, and the soft rim of the fade's hole, both in
    // view heights; the test reads the same numbers.
    static constexpr float kGlowRadius = 0.9f;
    static constexpr float kFadeSoftness = 0.1f;

    GlSky() = default;
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;
    ~GlSky();

    // Whether r is a background layer drawn here rather than as a flat mesh.
    static bool IsSky(const Renderer& r);
    // The values r's layer draws with; out-of-range or non-finite numbers fall back to their
    // unset value.
    static SkyLook Read(const Renderer& r);

    // Compiles the sky shader; false (logged) when GL refuses, and layers then draw flat.
    bool Init();
    bool ready() const { return _program != 0; }
    // Draws the bound vertex array's count indices with model, inside the camera's pixel rect
    // view; binds the sky program, leaving the caller to bind its own again.
    void Draw(const SkyLook& look, const Matrix4x4& viewProjection, const Matrix4x4& model, const Rect& view,
              GLsizei count);

private:
    GLuint _program = 0;
    GLint _uViewProjection = -1, _uModel = -1, _uView = -1, _uMain = -1, _uGlow = -1, _uGlowAmount = -1,
          _uGlowCentre = -1, _uGlowRadius = -1, _uGlowPower = -1, _uFade = -1, _uFadeCentre = -1, _uSoft = -1;
};

}  // namespace Engine::Sdl
