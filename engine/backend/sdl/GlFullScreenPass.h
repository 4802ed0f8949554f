#pragma once
// The full-screen pass of the current render set-up: when the quality level's pipeline holds an
// active pass material, the cameras draw into an offscreen colour target and the pass copies it
// to the window, lighting and shading it with the material's values:
//   "_aocolor"       edges of the view darkened towards this colour (its alpha the amount), a
//                    screen-space stand-in for ambient occlusion; off for a shader named
//                    "...WithoutAO";
//   "_RimLightColor" a ring of this colour (alpha the amount) added around the planet;
//   "_PlanetPosition" the planet's centre in viewport units (x, y); "_PlanetSize" its scale, one
//                    unit being a planet a fifth of the view's height across.
// The UI is drawn after the pass, untouched by it. Main thread, with the GL context current.
#include <epoxy/gl.h>

namespace Engine {
class Material;
}

namespace Engine::Sdl {

class GlFullScreenPass {
public:
    // How the pass weighs its terms; the test reads the same numbers.
    static constexpr float kAoStrength = 0.6f;    // at the view's corners
    static constexpr float kAoInner = 0.35f;      // viewport distance from the centre where it begins
    static constexpr float kAoOuter = 0.7f;       // ... and where it is full
    static constexpr float kRimStrength = 0.6f;   // on the ring itself
    static constexpr float kRimRadius = 0.1f;     // ring radius per unit of size, in view heights
    static constexpr float kRimWidth = 0.35f;     // half width of the ring, in ring radii

    GlFullScreenPass() = default;
    GlFullScreenPass(const GlFullScreenPass&) = delete;
    GlFullScreenPass& operator=(const GlFullScreenPass&) = delete;
    ~GlFullScreenPass();

    // Compiles the pass; false (logged) when GL refuses, and the frame then draws without it.
    bool Init();
    // The pass material to apply this frame; null when the set-up has none or it is switched off.
    static const Material* Current();
    // Binds an offscreen target of width x height for the cameras; false when GL cannot make one
    // (the window's framebuffer stays bound and the frame draws without the pass).
    bool Begin(int width, int height);
    // Binds the window's framebuffer again and draws the target through the pass into it.
    void End(const Material& pass, int width, int height);

private:
    void Free();
    GLuint _program = 0, _vao = 0;
    GLint _uScene = -1, _uAo = -1, _uAoOn = -1, _uRim = -1, _uPlanet = -1, _uAspect = -1;
    GLuint _fbo = 0, _colour = 0, _depth = 0;
    int _width = 0, _height = 0;
    bool _broken = false;
};

}  // namespace Engine::Sdl
