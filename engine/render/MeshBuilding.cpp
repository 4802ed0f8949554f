// Mesh geometry made in code: the triangles of the built-in shapes and the merge of several meshes
// into one (an authoring step that saves draw calls on static scenery).
#include <cmath>

#include "engine/core/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace Engine {

namespace {

// The three arrays grow together, so one index addresses a vertex's position, normal and uv.
void Add(Mesh& m, const Vector3& p, const Vector3& n, float u, float v) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(Vector2(u, v));
}

// right and up are half edges, so lengths of 0.5 give a unit face. Pass them so that up x right
// points along normal, which keeps the winding the same from face to face. The triangles share a
// diagonal: with 4 vertices already present they are 4, 5, 6 and 4, 6, 7.
void AddQuad(Mesh& m, Vector3 centre, Vector3 right, Vector3 up, Vector3 normal) {
    const int base = m.vertexCount();
    Add(m, centre - right - up, normal, 0, 0);
    Add(m, centre + right - up, normal, 1, 0);
    Add(m, centre + right + up, normal, 1, 1);
    Add(m, centre - right + up, normal, 0, 1);
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

// Each face has four vertices of its own, 24 in all, because a shared corner could hold only one
// normal and the edges would shade as if rounded.
void Cube(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
}

// A sphere of radius 0.5; with halfGap > 0 its halves move apart along y into a capsule.
void Sphere(Mesh& m, float halfGap) {
    const int rings = 16, segments = 24;
    std::vector<std::pair<float, float>> latitudes;  // (polar angle, y offset)
    for (int i = 0; i <= rings; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / rings;
        // A capsule enters the equator ring twice, once per half, and the band between the copies
        // becomes the straight wall: offsets of 0.5 and -0.5 with radius 0.5 make a height of 2.
        if (halfGap > 0 && i == rings / 2) {
            latitudes.emplace_back(theta, halfGap);
            latitudes.emplace_back(theta, -halfGap);
        } else {
            latitudes.emplace_back(theta, i < rings / 2 ? halfGap : -halfGap);
        }
    }
    for (size_t r = 0; r < latitudes.size(); ++r) {
        const auto [theta, offset] = latitudes[r];
        // The last column repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            Add(m, n * 0.5f + Vector3(0, offset, 0), n, static_cast<float>(s) / segments,
                1.0f - static_cast<float>(r) / static_cast<float>(latitudes.size() - 1));
        }
    }
    // Indices count from 0, so m must be empty on entry, as BuildPrimitive() ensures. With stride
    // 25, r = 1 and s = 2 give a = 27 and b = 52, and the cell is 27, 52, 28 and 28, 52, 53.
    const int stride = segments + 1;
    for (int r = 0; r + 1 < static_cast<int>(latitudes.size()); ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * stride + s, b = a + stride;
            for (int i : {a, b, a + 1, a + 1, b, b + 1}) m.triangles.push_back(i);
        }
}

void Cylinder(Mesh& m) {
    const int segments = 24;
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(s) / segments;
        Add(m, n * 0.5f + Vector3(0, -1, 0), n, u, 0);
        Add(m, n * 0.5f + Vector3(0, 1, 0), n, u, 1);
    }
    for (int s = 0; s < segments; ++s) {
        // Wall vertices come in pairs, bottom at even and top at odd indices, so column s starts
        // at 2 * s; this too relies on m starting empty.
        const int a = 2 * s;
        for (int i : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) m.triangles.push_back(i);
    }
    for (float y : {-1.0f, 1.0f}) {
        const Vector3 n(0, y, 0);
        // Caps need their own vertices because their normals point along y, not outward. The first
        // centre is index 50, after 25 wall pairs, and its rim is 51 to 75.
        const int centre = m.vertexCount();
        Add(m, Vector3(0, y, 0), n, 0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
            Add(m, Vector3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi)), n, 0.5f + 0.5f * std::cos(phi),
                0.5f + 0.5f * std::sin(phi));
        }
        for (int s = 0; s < segments; ++s)
            for (int i : {centre, centre + 1 + s, centre + 2 + s}) m.triangles.push_back(i);
    }
}

}  // namespace

void Mesh::BuildPrimitive(PrimitiveType type, Mesh& out) {
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.triangles.clear();
    out.primitive = -1;
    switch (type) {
        case PrimitiveType::Cube: Cube(out); break;
        case PrimitiveType::Sphere: Sphere(out, 0.0f); break;
        case PrimitiveType::Capsule: Sphere(out, 0.5f); break;
        case PrimitiveType::Cylinder: Cylinder(out); break;
        case PrimitiveType::Plane: AddQuad(out, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}); break;
        case PrimitiveType::Quad: AddQuad(out, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); break;
    }
    out.RecalculateBounds();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool) {
    // Built aside and moved in at the end, so this mesh can itself be one of the sources.
    Mesh merged;
    for (const CombineInstance& instance : combine) {
        const Mesh* source = instance.mesh;
        if (!source) continue;
        Mesh generated;
        if (source->primitive >= 0 && source->vertices.empty()) {
            BuildPrimitive(static_cast<PrimitiveType>(source->primitive), generated);
            source = &generated;
        }
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
        const Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(instance.transform));
        const int base = merged.vertexCount();
        for (size_t i = 0; i < source->vertices.size(); ++i) {
            merged.vertices.push_back(instance.transform.MultiplyPoint3x4(source->vertices[i]));
            // Missing normals and uvs get defaults so that both arrays stay as long as vertices.
            const Vector3 n = i < source->normals.size() ? source->normals[i] : Vector3(0, 0, -1);
            merged.normals.push_back(Vector3::Normalize(normalMatrix.MultiplyVector(n)));
            merged.uv.push_back(i < source->uv.size() ? source->uv[i] : Vector2(0, 0));
        }
        // Integer division drops a trailing partial triangle: 7 indices give 6.
        const size_t whole = source->triangles.size() / 3 * 3;
        for (size_t t = 0; t < whole; t += 3) {
            bool inRange = true;
            for (size_t k = 0; k < 3; ++k) {
                // Checked against the source before base is added; afterwards a bad index could
                // land on another source's vertex.
                const int index = source->triangles[t + k];
                inRange = inRange && index >= 0 && index < static_cast<int>(source->vertices.size());
            }
            if (!inRange) continue;
            for (size_t k = 0; k < 3; ++k) merged.triangles.push_back(base + source->triangles[t + k]);
        }
    }
    vertices = std::move(merged.vertices);
    normals = std::move(merged.normals);
    uv = std::move(merged.uv);
    triangles = std::move(merged.triangles);
    // Must come before RecalculateBounds(), which would otherwise keep a built-in's old box when
    // nothing was merged.
    primitive = -1;
    RecalculateBounds();
}

}  // namespace Engine
