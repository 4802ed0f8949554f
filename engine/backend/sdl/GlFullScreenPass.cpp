/*
 * Catches the scene in an offscreen colour and depth target, then draws it to the window through a
 * shader that tints the edges and adds a ring of light. Init builds the program once; for a frame,
 * Begin binds and clears the target, the scene is drawn, and End puts the result on screen with
 * values read from the material. End may follow only a Begin that returned true, since it samples
 * the texture made there. The GL context must be current, for the destructor too.
 */
#include "engine/backend/sdl/GlFullScreenPass.h"

#include <string>

#include "engine/backend/sdl/GlShared.h"
#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"

namespace Engine::Sdl {
namespace {

// One triangle that covers the view, made from the vertex number alone.
const char* kVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The constants are pasted in as text with six decimals. The edge tint measures distance in raw
// view coordinates, so it follows the shape of the view, while the ring scales x by the aspect and
// stays round. The ring is brightest at radius and fades to 0 at kRimWidth * radius to either
// side; a radius of 0 skips it, and with it a division by zero.
std::string FragmentShader() {
    auto f = [](float v) { return std::to_string(v); };
    return std::string(R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec4 uAo;
uniform int uAoOn;
uniform vec4 uRim;
uniform vec3 uPlanet;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uAoOn != 0) {
        float edge = smoothstep()") + f(GlFullScreenPass::kAoInner) + ", " + f(GlFullScreenPass::kAoOuter) +
           R"(, distance(vUv, vec2(0.5)));
        c = mix(c, c * uAo.rgb, edge * uAo.a * )" + f(GlFullScreenPass::kAoStrength) + R"();
    }
    float radius = )" + f(GlFullScreenPass::kRimRadius) + R"( * uPlanet.z;
    if (radius > 0.0) {
        float d = length((vUv - uPlanet.xy) * vec2(uAspect, 1.0));
        float ring = clamp(1.0 - abs(d - radius) / ()" + f(GlFullScreenPass::kRimWidth) + R"( * radius), 0.0, 1.0);
        c += uRim.rgb * uRim.a * ring * )" + f(GlFullScreenPass::kRimStrength) + R"(;
    }
    fragColor = vec4(c, 1.0);
}
)";
}

}  // namespace

GlFullScreenPass::~GlFullScreenPass() {
    Free();
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

// Zeroing the names makes a second call do nothing, and zeroing the size makes the next Begin
// build the target anew.
void GlFullScreenPass::Free() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_colour) glDeleteTextures(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _fbo = _colour = _depth = 0;
    _width = _height = 0;
}

bool GlFullScreenPass::Init() {
    const std::string fragment = FragmentShader();
    _program = BuildProgram(kVertexShader, fragment.c_str(), "Full-screen pass");
    if (!_program) return false;
    _uScene = glGetUniformLocation(_program, "uScene");
    _uAo = glGetUniformLocation(_program, "uAo");
    _uAoOn = glGetUniformLocation(_program, "uAoOn");
    _uRim = glGetUniformLocation(_program, "uRim");
    _uPlanet = glGetUniformLocation(_program, "uPlanet");
    _uAspect = glGetUniformLocation(_program, "uAspect");
    // It holds no attributes, but the core profile cannot draw without a vertex array bound.
    glGenVertexArrays(1, &_vao);
    return true;
}

// Null means no pass is to be drawn, which includes an active pass without a material.
const Material* GlFullScreenPass::Current() {
    const RenderPipelineAsset* pipeline = GraphicsSettings::currentRenderPipeline();
    if (!pipeline || !pipeline->fullScreenPassActive) return nullptr;
    return pipeline->fullScreenPassMaterial.get();
}

bool GlFullScreenPass::Begin(int width, int height) {
    if (!_program || _broken || width <= 0 || height <= 0) return false;
    if (width != _width || height != _height) {
        Free();
        glGenFramebuffers(1, &_fbo);
        glGenTextures(1, &_colour);
        glGenRenderbuffers(1, &_depth);
        glBindTexture(GL_TEXTURE_2D, _colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with this single level the texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Free();
            // Once is enough: a driver that refuses this target refuses it every frame.
            _broken = true;
            Debug::LogWarning(LogTag{"Renderer"}, "the full-screen pass has no offscreen target; frames are drawn without it");
            return false;
        }
        _width = width;
        _height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask, so settings left by earlier drawing could
    // keep part of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlFullScreenPass::End(const Material& pass, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glUniform1i(_uScene, 0);
    // Values the material does not hold read as zero: no shading, no ring.
    const Vector4 ao = pass.HasColor("_aocolor") ? pass.GetVector("_aocolor") : Vector4();
    const Vector4 rim = pass.HasColor("_RimLightColor") ? pass.GetVector("_RimLightColor") : Vector4();
    const Vector4 planet = pass.HasColor("_PlanetPosition") ? pass.GetVector("_PlanetPosition") : Vector4(0.5f, 0.5f, 0, 0);
    const float size = pass.HasFloat("_PlanetSize") ? pass.GetFloat("_PlanetSize") : 0.0f;
    glUniform4f(_uAo, ao.x, ao.y, ao.z, ao.w);
    // The shader's name decides: if it contains "WithoutAO", the edge tint is off, whatever
    // _aocolor holds.
    glUniform1i(_uAoOn, pass.shader.find("WithoutAO") == std::string::npos ? 1 : 0);
    glUniform4f(_uRim, rim.x, rim.y, rim.z, rim.w);
    glUniform3f(_uPlanet, planet.x, planet.y, size);
    glUniform1f(_uAspect, static_cast<float>(width) / static_cast<float>(height));
    glBindVertexArray(_vao);
    // Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that
    // reaches past the view and so covers all of it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Blending goes back on for later drawing, but the scissor and depth tests stay off, so code
    // that needs them must enable them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Engine::Sdl
