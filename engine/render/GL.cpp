/*
 * Records vertices into batches instead of drawing them. Record swaps in a fresh shared state,
 * runs the callback and returns the finished batches; the other calls edit that state and do
 * nothing while recording is off. A batch fixes its pass and matrix at Begin, whereas each vertex
 * takes the colour current when it is added.
 */
#include "engine/render/GL.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"

namespace Engine {
namespace {

constexpr LogTag kTag{"GL"};

struct Recording {
    bool on = false;
    std::vector<Matrix4x4> matrices{Matrix4x4::identity};
    // Template for later batches: UsePass replaces it and Begin copies it.
    GLBatch pass;
    bool open = false;
    Engine::Color color = Engine::Color::white;
    GLBatch current;
    std::vector<GLBatch> batches;
};

Recording& R() {
    static Recording r;
    return r;
}

}  // namespace

void GL::PushMatrix() {
    Recording& r = R();
    if (r.on) r.matrices.push_back(r.matrices.back());
}

void GL::PopMatrix() {
    Recording& r = R();
    if (r.on && r.matrices.size() > 1) r.matrices.pop_back();
}

void GL::MultMatrix(const Matrix4x4& matrix) {
    Recording& r = R();
    // Multiplied on the right, so the newest matrix acts on a vertex before the earlier ones.
    if (r.on) r.matrices.back() = r.matrices.back() * matrix;
}

void GL::LoadIdentity() {
    Recording& r = R();
    if (r.on) r.matrices.back() = Matrix4x4::identity;
}

void GL::Begin(int mode) {
    Recording& r = R();
    if (!r.on) return;
    // A missing End does not lose the earlier batch, even if the new mode is then refused.
    if (r.open) End();
    if (mode != LINES && mode != TRIANGLES && mode != QUADS) {
        Debug::LogWarning(kTag, "Begin takes LINES, TRIANGLES or QUADS");
        return;
    }
    r.current = r.pass;
    r.current.mode = mode;
    r.current.matrix = r.matrices.back();
    r.current.vertices.clear();
    r.open = true;
}

void GL::End() {
    Recording& r = R();
    if (!r.on || !r.open) return;
    r.open = false;
    if (!r.current.vertices.empty()) r.batches.push_back(std::move(r.current));
    r.current = GLBatch{};
}

void GL::Color(const Engine::Color& color) {
    Recording& r = R();
    if (r.on) r.color = color;
}

void GL::Vertex(const Vector3& position) {
    Recording& r = R();
    if (r.on && r.open) r.current.vertices.push_back({position, r.color});
}

void GL::UsePass(const Material& material) {
    Recording& r = R();
    if (!r.on) return;
    // Starts from the defaults, so nothing carries over from the previous material.
    GLBatch pass;
    if (material.HasFloat("_SrcBlend")) pass.srcBlend = material.GetInt("_SrcBlend");
    if (material.HasFloat("_DstBlend")) pass.dstBlend = material.GetInt("_DstBlend");
    if (material.HasFloat("_Cull")) pass.cull = material.GetInt("_Cull");
    if (material.HasFloat("_ZWrite")) pass.zWrite = material.GetInt("_ZWrite") != 0;
    if (material.HasColor("_Color")) pass.tint = material.GetColor("_Color");
    r.pass = pass;
}

std::vector<GLBatch> GL::Record(const std::function<void()>& draw) {
    Recording& r = R();
    // A recording inside a recording (a handler rendering a camera) keeps the outer one's state.
    Recording saved = std::exchange(r, Recording{});
    r.on = true;
    try {
        if (draw) draw();
    } catch (...) {
        // Without this a throwing callback would leave recording on and lose the outer recording.
        r = std::move(saved);
        throw;
    }
    // Closes a batch the callback left open; it must run while r is still the inner recording,
    // before its batches are moved out.
    End();
    std::vector<GLBatch> out = std::move(r.batches);
    r = std::move(saved);
    return out;
}

}  // namespace Engine
