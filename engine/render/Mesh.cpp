/*
 * Supplies the built-in shapes and the bounds that mesh renderers report. A built-in mesh starts
 * as a name, a shape index and a fixed box, with no vertices; it is made by the .mesh loader
 * registered here during static initialisation. GetBuiltin() asks for it by path, and
 * CreatePrimitive() hangs the result on a new object, whose renderer reads the box through the
 * sibling filter.
 */
#include "engine/render/Mesh.h"

#include <memory>

#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

ZE_REGISTER(Mesh)
ZE_REGISTER(MeshFilter)
ZE_REGISTER(MeshRenderer)

namespace {
struct BuiltinShape {
    const char* name;
    const char* path;
    Vector3 size;
};
// Row order must follow the PrimitiveType values, since the enum is cast straight to an index:
// Cube = 3 picks the fourth row. The 6 in the range checks below is this table's length.
const BuiltinShape kShapes[] = {
    {"Sphere", "builtin/Sphere.mesh", {1, 1, 1}},     {"Capsule", "builtin/Capsule.mesh", {1, 2, 1}},
    {"Cylinder", "builtin/Cylinder.mesh", {1, 2, 1}}, {"Cube", "builtin/Cube.mesh", {1, 1, 1}},
    {"Plane", "builtin/Plane.mesh", {10, 0, 10}},     {"Quad", "builtin/Quad.mesh", {1, 1, 0}},
};

std::unique_ptr<Object> MakeBuiltin(int index) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(kShapes[index].name);
    mesh->primitive = index;
    mesh->SetBounds(Bounds(Vector3::zero, kShapes[index].size));
    return mesh;
}

// "…/builtin/Cube.mesh" names a built-in shape; other .mesh files are not supported yet.
const bool kMeshLoader = [] {
    Assets::RegisterLoader(".mesh", [](const std::string& fullPath, std::string& error) -> std::unique_ptr<Object> {
        for (int i = 0; i < 6; ++i) {
            // The leading slash makes the match start at a whole folder name, so
            // "/data/mybuiltin/Cube.mesh" is refused.
            std::string suffix = std::string("/") + kShapes[i].path;
            if (fullPath.size() >= suffix.size() &&
                fullPath.compare(fullPath.size() - suffix.size(), suffix.size(), suffix) == 0)
                return MakeBuiltin(i);
        }
        error = "only the built-in meshes (builtin/Cube.mesh, ...) can be loaded";
        return nullptr;
    });
    return true;
}();
}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        // A built-in shape without vertices keeps the box it was given, as there is nothing here
        // to measure.
        if (primitive < 0) _bounds = Bounds();
        return;
    }
    Bounds b(vertices[0], Vector3::zero);
    for (const Vector3& p : vertices) b.Encapsulate(p);
    _bounds = b;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    if (primitive < 0) _bounds = Bounds();
}

const char* Mesh::BuiltinPath(PrimitiveType type) {
    int i = static_cast<int>(type);
    return (i >= 0 && i < 6) ? kShapes[i].path : "";
}

Mesh* Mesh::GetBuiltin(PrimitiveType type) {
    int i = static_cast<int>(type);
    if (i < 0 || i >= 6) return nullptr;
    return Assets::Load<Mesh>(kShapes[i].path);
}

Bounds MeshRenderer::localBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    return mesh ? mesh->bounds() : Bounds();
}

GameObject* CreatePrimitive(PrimitiveType type, Transform* parent) {
    int i = static_cast<int>(type);
    const char* name = (i >= 0 && i < 6) ? kShapes[i].name : "Primitive";
    GameObject* go = GameObject::Create(name, parent);
    // An out-of-range type gives a null mesh; the object is still made, and localBounds() then
    // answers a default box.
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::GetBuiltin(type));
    go->AddComponent<MeshRenderer>();
    return go;
}

}  // namespace Engine
