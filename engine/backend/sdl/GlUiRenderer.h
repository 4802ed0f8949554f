#pragma once
// Draws the UI layer over the world: every graphic of Canvas::DrawList(), back to front, as quads
// in screen pixels, scissored to the masks above them. Images and raw images show their texture's
// pixels (or a flat colour when the texture holds none) tinted by their draw colour; texts draw
// their runs where the UI layer's line model puts them, with glyphs from a FreeType atlas. Needs a
// current GL context; main thread only.
#include <memory>

namespace Engine::Sdl {

class GlUiRenderer {
public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Compiles the shader and loads the fonts. False (logged) when GL refuses; a missing font only
    // leaves texts undrawn.
    bool Init();
    // Draws the UI into the current framebuffer of width x height pixels (blending on, depth off).
    void Draw(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Sdl
