// Mesh geometry made in code: the built-in shapes' triangles and the merge of several meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Assets.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class MeshBuilding : public Testing::WorldTest {};

TEST_F(MeshBuilding, BuiltInShapesHaveTheSizeTheirBoundsPromise) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
                               PrimitiveType::Plane, PrimitiveType::Quad}) {
        // A mesh built in code keeps primitive at -1 even though its geometry matches a built-in
        // shape.
        Mesh built;
        Mesh::BuildPrimitive(type, built);
        const Mesh* builtin = Mesh::GetBuiltin(type);
        ASSERT_NE(builtin, nullptr);
        EXPECT_EQ(built.primitive, -1);
        EXPECT_EQ(built.triangles.size() % 3, 0u);
        EXPECT_EQ(built.normals.size(), built.vertices.size());
        // The first size follows from generated vertices, the second is the one the built-in mesh
        // reports. The wider tolerance leaves room for the rounding of curved shapes.
        ExpectNear(built.bounds().size(), builtin->bounds().size(), 1e-3f);
        for (int index : built.triangles) EXPECT_LT(index, built.vertexCount());
        for (const Vector3& n : built.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
    Mesh quad;
    Mesh::BuildPrimitive(PrimitiveType::Quad, quad);
    ExpectNear(quad.normals[0], Vector3(0, 0, -1));
}

TEST_F(MeshBuilding, CombiningPlacesEachSourceByItsMatrixAndRenumbersItsTriangles) {
    // Adopt takes over the unique_ptr, so tri is a plain pointer that the test must not delete.
    auto* tri = static_cast<Mesh*>(Assets::Adopt(std::make_unique<Mesh>()));
    tri->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The third normal is slanted to be perpendicular to the edge (1, -1, 0), which the slope
    // check further down relies on.
    tri->normals = {{0, 0, -1}, {0, 0, -1}, {0.7071068f, 0.7071068f, 0}};
    tri->uv = {{0, 0}, {1, 0}, {0, 1}};
    tri->triangles = {0, 1, 2, 0, 2, 9};  // the second triangle points past the vertices
    const Matrix4x4 moved = Matrix4x4::TRS(Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 1, 1));

    Mesh combined;
    // The null source is skipped without shifting what follows it. The cube has 4 vertices and 2
    // triangles on each of 6 faces, hence 24 vertices and 36 indices.
    combined.CombineMeshes({{tri, Matrix4x4::identity}, {nullptr, Matrix4x4::identity}, {tri, moved},
                            {Mesh::GetBuiltin(PrimitiveType::Cube), Matrix4x4::Translate(Vector3(0, 10, 0))}});
    ASSERT_EQ(combined.vertexCount(), 3 + 3 + 24);
    EXPECT_EQ(combined.triangles.size(), size_t(3 + 3 + 36)) << "the broken triangle is dropped";
    EXPECT_EQ(combined.triangles[3], 3) << "the second copy's indices follow the first copy's vertices";
    // Index 4 is the second copy's vertex 1, after the first copy's three.
    ExpectNear(combined.vertices[4], moved.MultiplyPoint3x4(Vector3(1, 0, 0)));
    // Normals go through the inverse transpose, so a stretched slope stays perpendicular.
    const Vector3 n = combined.normals[5];
    EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    // Before the turn, the stretch makes the edge (2, -1, 0). The normal sent through the same
    // matrix would be along (2, 1, 0), whose dot product with it is 3; the inverse transpose gives
    // (0.5, 1, 0) and a dot product of 0.
    const Vector3 slopeIn = moved.MultiplyVector(Vector3(1, -1, 0));
    EXPECT_NEAR(Vector3::Dot(n, slopeIn.normalized()), 0.0f, 1e-4f);
    EXPECT_EQ(combined.uv[5], Vector2(0, 1));
    // The cube's centre is moved to y = 10 and it reaches half a unit higher.
    EXPECT_NEAR(combined.bounds().max().y, 10.5f, 1e-4f) << "bounds follow the merged vertices";
    EXPECT_EQ(combined.primitive, -1);
}

}  // namespace
