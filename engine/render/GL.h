#pragma once
// Immediate drawing for development overlays (debug lines and circles): inside a camera's
// post-render call (Camera::onPostRender) shapes are given vertex by vertex, in the space of the
// current matrix, with the blending of the last material whose pass was set. The window back end
// draws them over that camera's scene at once. Outside a recording nothing is kept, so headless
// the calls cost nothing. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

class Material;

struct GLVertex {
    Vector3 position;
    Color color;
};

// One Begin..End run. Blend factors use the engine's numbering (0 Zero, 1 One, 5 SrcAlpha,
// 10 OneMinusSrcAlpha, ...); cull 0 off, 1 front, 2 back (kept for the record: the window back end
// culls nothing, as for the rest of the world). Depth is tested as for the scene.
struct GLBatch {
    int mode = 0;
    Matrix4x4 matrix = Matrix4x4::identity;
    int srcBlend = 5;
    int dstBlend = 10;
    int cull = 2;
    bool zWrite = true;
    Color tint = Color::white;
    std::vector<GLVertex> vertices;
};

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int TRIANGLES = 4;
    static constexpr int QUADS = 7;

    // A stack of model matrices; the top starts as identity at each recording.
    static void PushMatrix();
    // Popping the last matrix is ignored.
    static void PopMatrix();
    static void MultMatrix(const Matrix4x4& matrix);
    static void LoadIdentity();

    // mode is LINES, TRIANGLES or QUADS; anything else is refused (logged) until the next Begin.
    static void Begin(int mode);
    static void End();
    // The colour of the vertices that follow.
    static void Color(const Engine::Color& color);
    static void Vertex(const Vector3& position);
    static void Vertex3(float x, float y, float z) { Vertex(Vector3(x, y, z)); }

    // The pass state of later batches: the material's "_SrcBlend", "_DstBlend", "_Cull" and
    // "_ZWrite" (unset ones keep the defaults above) and its "_Color" as the tint (white unset).
    static void UsePass(const Material& material);

    // Runs draw with recording on and answers what it drew, in order.
    static std::vector<GLBatch> Record(const std::function<void()>& draw);
};

}  // namespace Engine
