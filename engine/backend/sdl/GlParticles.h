#pragma once
// The window's particles: one CPU simulation per visual effect in the scene, stepped once a frame
// on the frame's scaled time (times the effect's play rate), and drawn per camera as one batch of
// camera-facing soft dots. Main thread, with the window's GL context current.
#include <epoxy/gl.h>

#include <map>
#include <vector>

#include "engine/backend/sdl/GlShared.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/VisualEffect.h"

namespace Engine {
class Camera;
}

namespace Engine::Sdl {

class GlParticles {
public:
    GlParticles() = default;
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;
    ~GlParticles();

    // The buffers and the dot texture; false when GL refuses.
    bool Init();
    // Steps every effect by dt seconds of scaled time and tells each how many particles it has.
    void Step(float dt);
    // Builds the particles the camera sees into the vertex buffer; false when there are none.
    // Vertices follow the mesh shader's layout (position, normal, uv, colour at 0..3).
    bool Build(const Camera& camera);
    // Draws what Build made, with the caller's program bound and the dot texture on unit 0.
    void DrawBuilt();
    GLuint dotTexture() const { return _dot; }
    // Forgets the simulations of destroyed effects.
    void Sweep();

private:
    struct Entry {
        Ref<VisualEffect> effect;
        ParticleSimulation simulation;
        // Stepped this frame: the effect is active and has a description.
        bool live = false;
    };
    std::map<int, Entry> _entries;  // by the effect's instance id
    std::vector<MeshVertex> _vertices;  // reused every frame
    GLuint _vao = 0, _vbo = 0, _dot = 0;
    size_t _bufferBytes = 0;
};

}  // namespace Engine::Sdl
