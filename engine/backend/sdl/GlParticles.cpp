/*
 * Simulates the scene's visual effects on the CPU and draws them as textured quads. Step must run
 * before Build in a frame, because it advances each entry's simulation and sets the live flag that
 * Build tests. Build then turns the live particles into world-space triangles for one camera, and
 * DrawBuilt uploads and draws that list, so the two are called as a pair per camera. Sweep drops
 * entries whose effect is gone. Init has to succeed first, as it makes the GL objects the drawing
 * binds.
 */
#include "engine/backend/sdl/GlParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualEffectAsset.h"
#include "engine/render/internal/RenderBackend.h"

namespace Engine::Sdl {

namespace {
constexpr int kDotSize = 32;
}

GlParticles::~GlParticles() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_dot) glDeleteTextures(1, &_dot);
}

bool GlParticles::Init() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The attribute pointers set next record whichever array buffer is bound now, so both bindings
    // must come before the layout call.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    SetMeshVertexLayout();
    glBindVertexArray(0);

    // A white dot, opaque in its middle half and fading to nothing at its rim, so the test and
    // the eye both find a particle's full colour at its centre.
    std::vector<std::uint8_t> dot(static_cast<size_t>(kDotSize * kDotSize * 4), 255);
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Samples at texel centres and maps them to -1..1: x = 0 gives -0.96875 and x = 31
            // gives 0.96875, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Up to r = 0.5 the value is 1 or more and clamps to opaque; r = 0.75 gives 0.5,
            // stored as 128; the corners, beyond r = 1, clamp to 0.
            const float a = std::clamp((1.0f - r) * 2.0f, 0.0f, 1.0f);
            dot[static_cast<size_t>((y * kDotSize + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    glGenTextures(1, &_dot);
    glBindTexture(GL_TEXTURE_2D, _dot);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDotSize, kDotSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _vao && _vbo && _dot;
}

void GlParticles::Step(float dt) {
    for (auto& [id, entry] : _entries) entry.live = false;
    for (VisualEffect* effect : Object::FindObjectsOfType<VisualEffect>()) {
        if (!effect->isActiveAndEnabled()) continue;
        const VisualEffectAsset* asset = VisualEffectAsset::Find(effect->visualEffectAsset);
        if (!asset) continue;
        Entry& entry = _entries[effect->GetInstanceID()];
        // A newly inserted entry holds no effect, so it takes this branch too; an id now held by
        // another object starts with a fresh simulation.
        if (entry.effect.get() != effect) entry = Entry{Ref<VisualEffect>(effect), ParticleSimulation(), false};
        // A negative rate counts as 0 and a non-finite one as 1. A paused effect is still stepped,
        // with 0 seconds, so it stays live and visible.
        const float rate = std::isfinite(effect->playRate) ? std::max(0.0f, effect->playRate) : 1.0f;
        entry.simulation.Step(*effect, asset->settings, effect->transform()->position(), effect->pause ? 0.0f : dt * rate);
        entry.live = true;
        RenderBackend::SetAliveParticleCount(*effect, entry.simulation.aliveCount());
    }
    // An inactive effect keeps its particles (and its place in its records) but shows none.
    for (auto& [id, entry] : _entries)
        if (!entry.live)
            if (VisualEffect* effect = entry.effect.get()) RenderBackend::SetAliveParticleCount(*effect, 0);
}

bool GlParticles::Build(const Camera& camera) {
    _vertices.clear();
    const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    const Vector3 toCamera = camera.transform()->forward() * -1.0f;
    for (auto& [id, entry] : _entries) {
        const VisualEffect* effect = entry.effect.get();
        if (!entry.live || !effect) continue;
        // Layer 5 tests bit 32 of the mask; the & 31 keeps the shift within the int.
        if ((camera.cullingMask & (1 << (effect->gameObject()->layer & 31))) == 0) continue;
        const ParticleSimulation& sim = entry.simulation;
        for (const Particle& p : sim.particles()) {
            const float half = 0.5f * sim.SizeOf(p);
            const Color c = sim.ColorOf(p);
            if (half <= 0.0f || c.a <= 0.0f) continue;
            const Vector3 dx = right * half, dy = up * half;
            const Vector3 corners[4] = {p.position - dx - dy, p.position + dx - dy, p.position + dx + dy, p.position - dx + dy};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // The draw uses no index buffer, so corners 0 and 2 are written twice: six vertices a
            // particle.
            for (int k : {0, 1, 2, 0, 2, 3})
                _vertices.push_back(MeshVertex{corners[k].x, corners[k].y, corners[k].z, toCamera.x, toCamera.y, toCamera.z,
                                           uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
        }
    }
    return !_vertices.empty();
}

void GlParticles::DrawBuilt() {
    if (_vertices.empty()) return;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(MeshVertex);
    // The buffer only grows, so a steady effect uploads into the same storage every frame.
    if (bytes > _bufferBytes) {
        // With 1000 bytes held, a need of 1200 allocates 2000, while a need of 2500 allocates
        // exactly 2500.
        _bufferBytes = std::max(bytes, _bufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
}

void GlParticles::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.effect.get()) {
            ++it;
            continue;
        }
        it = _entries.erase(it);
    }
}

}  // namespace Engine::Sdl
