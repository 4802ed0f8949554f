#pragma once
// Meshes and the components that draw them. The built-in shapes are named by content path
// ("builtin/Cube.mesh", "builtin/Sphere.mesh", "builtin/Quad.mesh", "builtin/Cylinder.mesh",
// "builtin/Plane.mesh", "builtin/Capsule.mesh") and carry their shape and size; the window back
// end builds their triangles. Loaded meshes fill vertices and triangles themselves.
#include <string>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace Engine {

class GameObject;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh;

// One source of Mesh::CombineMeshes: a mesh and the matrix that places it in the result.
struct CombineInstance {
    Mesh* mesh = nullptr;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh : public Object {
    ZE_OBJECT(Mesh, "Engine.Mesh", Object)

public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // The built-in shape this mesh is; -1 for a mesh of its own vertices.
    int primitive = -1;

    template <class V>
    void Reflect(V& v) {
        v("vertices", vertices);
        v("normals", normals);
        v("uv", uv);
        v("triangles", triangles);
        v("primitive", primitive);
        if constexpr (requires { v.context(); }) RecalculateBounds();
    }

    const Bounds& bounds() const { return _bounds; }
    void SetBounds(const Bounds& b) { _bounds = b; }
    // The box around the vertices (a built-in shape keeps its own).
    void RecalculateBounds();
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();

    // The shared built-in mesh of a shape (a unit cube, a sphere of diameter 1, a 1 x 1 quad facing
    // -z, a cylinder 2 high, a 10 x 10 plane facing up, a capsule 2 high).
    static Mesh* GetBuiltin(PrimitiveType type);
    static const char* BuiltinPath(PrimitiveType type);
    // Fills out with the triangles of a built-in shape (its vertices, normals, uvs, triangles), the
    // shapes the window back end draws; out keeps primitive -1.
    static void BuildPrimitive(PrimitiveType type, Mesh& out);

    // Replaces this mesh's geometry with every source moved by its matrix: vertices as points,
    // normals by the inverse transpose, uvs as they are, triangles renumbered. A built-in source
    // gives its generated triangles; null sources and out-of-range indices are skipped. This mesh
    // has one part, so mergeSubMeshes is accepted for callers and always merges.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true);

private:
    Bounds _bounds;
};

class MeshFilter : public Component {
    ZE_OBJECT(MeshFilter, "Engine.MeshFilter", Component)

public:
    // A mesh asset or a built-in path such as "builtin/Cube.mesh".
    Ref<Mesh> sharedMesh;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v("sharedMesh", sharedMesh);
    }
    Mesh* mesh() const { return sharedMesh.get(); }
    void SetMesh(Mesh* mesh) { sharedMesh = Ref<Mesh>(mesh); }
};

class MeshRenderer : public Renderer {
    ZE_OBJECT(MeshRenderer, "Engine.MeshRenderer", Renderer)

public:
    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
    }
    // The sibling mesh filter's mesh bounds.
    Bounds localBounds() const override;
};

// A new active object with a mesh filter holding the built-in shape and a mesh renderer, named
// after the shape ("Cube").
GameObject* CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);

}  // namespace Engine
