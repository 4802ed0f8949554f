/*
 * Shades a background layer in viewport space. Read gathers the layer's colours, points and
 * numbers through Layer into a SkyLook, putting defaults in place of unset or non-finite values,
 * and Draw hands that look to the shader as uniforms. Init has to succeed before Draw, since the
 * program and the uniform locations come from it; IsSky and Read need neither.
 */
#include "engine/backend/sdl/GlSky.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/sdl/GlShared.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine::Sdl {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uViewProjection * uModel * vec4(aPos, 1.0); }
)";

// Distances are measured in view heights, so the glow and the hole stay round on a wide view.
const char* kFragmentShader = R"(#version 330 core
uniform vec4 uView;
uniform vec4 uMain;
uniform vec4 uGlow;
uniform float uGlowAmount;
uniform vec2 uGlowCentre;
uniform float uGlowRadius;
uniform float uGlowPower;
uniform float uFade;
uniform vec2 uFadeCentre;
uniform float uSoft;
out vec4 fragColor;
void main() {
    vec2 p = (gl_FragCoord.xy - uView.xy) / uView.zw;
    vec2 toHeights = vec2(uView.z / uView.w, 1.0);
    float glowDistance = length((p - uGlowCentre) * toHeights);
    float glow = uGlowAmount * pow(clamp(1.0 - glowDistance / uGlowRadius, 0.0, 1.0), uGlowPower);
    vec4 c = mix(uMain, uGlow, clamp(glow, 0.0, 1.0));
    vec2 farCorner = max(uFadeCentre, vec2(1.0) - uFadeCentre);
    float reach = length(farCorner * toHeights) + uSoft;
    float edge = uFade * reach;
    c.a *= smoothstep(edge - uSoft, edge, length((p - uFadeCentre) * toHeights));
    fragColor = c;
}
)";

// Checked before any clamping, because std::clamp passes NaN through: both of its comparisons are
// false for NaN.
bool Finite(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// A property as the layer draws it: the renderer's blocks over its material, as the game's own
// reads see it. Unset: nothing.
struct Layer {
    const Renderer& r;
    MaterialPropertyBlock wide, first;
    explicit Layer(const Renderer& renderer) : r(renderer) {
        r.GetPropertyBlock(wide);
        r.GetPropertyBlock(first, 0);
    }
    bool Has(const char* name, bool (MaterialPropertyBlock::*has)(const std::string&) const,
             bool (Material::*materialHas)(const std::string&) const) const {
        const Material* m = r.sharedMaterial();
        // Only presence is tested, and any one of the three sources is enough, so a renderer
        // without a material still works from its blocks. The value itself is read through the
        // renderer afterwards.
        return (first.*has)(name) || (wide.*has)(name) || (m && (m->*materialHas)(name));
    }
    bool Vector(const char* name, Vector4& out) const {
        if (!Has(name, &MaterialPropertyBlock::HasColor, &Material::HasColor)) return false;
        out = r.GetRenderedVector(name);
        return Finite(out);
    }
    bool Colour(const char* name, Color& out) const {
        Vector4 v;
        if (!Vector(name, v)) return false;
        out = Color(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f), std::clamp(v.z, 0.0f, 1.0f),
                    std::clamp(v.w, 0.0f, 1.0f));
        return true;
    }
    float Float(const char* name, float unset, float lo, float hi) const {
        if (!Has(name, &MaterialPropertyBlock::HasFloat, &Material::HasFloat)) return unset;
        const float v = r.GetRenderedFloat(name);
        // Infinity and NaN give the unset value instead of being clamped to a limit.
        return std::isfinite(v) ? std::clamp(v, lo, hi) : unset;
    }
    // A viewport point (x, y); off-screen points are fine, far-off ones are clamped.
    bool Point(const char* name, Vector2& out) const {
        Vector4 v;
        if (!Vector(name, v)) return false;
        out = Vector2(std::clamp(v.x, -100.0f, 100.0f), std::clamp(v.y, -100.0f, 100.0f));
        return true;
    }
};

}  // namespace

GlSky::~GlSky() {
    if (_program) glDeleteProgram(_program);
}

bool GlSky::IsSky(const Renderer& r) {
    const Material* m = r.sharedMaterial();
    // rfind with position 0 can match only at the start, so this is a prefix test:
    // "Unlit/BackgroundX" passes and "My/Unlit/Background" does not.
    return m && m->shader.rfind("Unlit/Background", 0) == 0;
}

SkyLook GlSky::Read(const Renderer& r) {
    const Layer layer(r);
    SkyLook look;
    if (!layer.Colour("_ColorMain1", look.main) && !layer.Colour("_BaseColor", look.main))
        if (!layer.Colour("_Color", look.main)) look.main = Color::white;
    // Without a glow colour the amount keeps its default of 0, and the shader's mix then returns
    // the main colour alone.
    if (layer.Colour("_ColorGlow", look.glow)) look.glowAmount = layer.Float("_GlowAmount", 1.0f, 0.0f, 1.0f);
    if (!layer.Point("_ScreenPositionGlow", look.glowCentre)) layer.Point("_Center", look.glowCentre);
    // The shader divides by the radius, so it is kept above zero: an adjustment of -10 gives 0.9 -
    // 10 = -9.1, which becomes 0.01.
    look.glowRadius = std::max(0.01f, kGlowRadius + layer.Float("_GlowSizeAdjust", 0.0f, -10.0f, 10.0f));
    // The lower limit keeps the exponent above zero. Past the radius the shader's base is 0, and
    // pow(0, 0) is undefined in GLSL.
    look.glowPower = layer.Float("_GlowPower", 1.0f, 0.01f, 100.0f);
    look.fade = layer.Float("_Fade", 0.0f, 0.0f, 1.0f);
    if (!layer.Point("_ScreenPositionFade", look.fadeCentre)) layer.Point("_ScreenPosition", look.fadeCentre);
    return look;
}

bool GlSky::Init() {
    _program = BuildProgram(kVertexShader, kFragmentShader, "Renderer");
    if (!_program) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(_program, name); };
    _uViewProjection = at("uViewProjection");
    _uModel = at("uModel");
    _uView = at("uView");
    _uMain = at("uMain");
    _uGlow = at("uGlow");
    _uGlowAmount = at("uGlowAmount");
    _uGlowCentre = at("uGlowCentre");
    _uGlowRadius = at("uGlowRadius");
    _uGlowPower = at("uGlowPower");
    _uFade = at("uFade");
    _uFadeCentre = at("uFadeCentre");
    _uSoft = at("uSoft");
    return true;
}

void GlSky::Draw(const SkyLook& look, const Matrix4x4& viewProjection, const Matrix4x4& model, const Rect& view,
                 GLsizei count) {
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, &viewProjection.m00);
    glUniformMatrix4fv(_uModel, 1, GL_FALSE, &model.m00);
    // The shader subtracts the corner from gl_FragCoord and divides by the size, so view must be
    // in framebuffer pixels, and an empty view must not divide by zero.
    glUniform4f(_uView, view.x, view.y, std::max(1.0f, view.width), std::max(1.0f, view.height));
    glUniform4f(_uMain, look.main.r, look.main.g, look.main.b, look.main.a);
    glUniform4f(_uGlow, look.glow.r, look.glow.g, look.glow.b, look.glow.a);
    glUniform1f(_uGlowAmount, look.glowAmount);
    glUniform2f(_uGlowCentre, look.glowCentre.x, look.glowCentre.y);
    glUniform1f(_uGlowRadius, look.glowRadius);
    glUniform1f(_uGlowPower, look.glowPower);
    glUniform1f(_uFade, look.fade);
    glUniform2f(_uFadeCentre, look.fadeCentre.x, look.fadeCentre.y);
    // On a 1600 x 900 view with the fade centred, the farthest corner lies about 1.02 view heights
    // away, so the shader's reach is 1.12. At fade 0 the edge is 0 and every pixel keeps its
    // alpha; at fade 1 the edge is 1.12, the rim starts at 1.02, and even the corners are fully
    // open.
    glUniform1f(_uSoft, kFadeSoftness);
    // Indices come from the element buffer recorded in the bound vertex array; the null pointer is
    // byte offset 0 into it.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace Engine::Sdl
