/*
 * Draws the scene with OpenGL, either to the window or into a pixel array. Both routes collect the
 * scene's lights and renderers once, call BeginScene to set the shared program, blending and sun,
 * and then run DrawCamera, which goes from sky layers and opaque meshes through blended items and
 * particles to lines and immediate batches. Impl holds the GL objects and caches, and its helpers
 * set uniforms on whichever program is current, so the main program must be in use when they run.
 * Render also steps the particles, applies the full-screen pass, calls the overlay and takes
 * captures. Init comes first, with a current GL context.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/backend/sdl/GlFullScreenPass.h"
#include "engine/backend/sdl/GlParticles.h"
#include "engine/backend/sdl/GlShared.h"
#include "engine/backend/sdl/GlSky.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine::Sdl {
namespace {

// One shader for everything: meshes lit or flat, sprites textured, lines with vertex colours.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPos, 1.0);
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vColor = aColor;
}
)";

// uLightDir is the way the light travels, hence the minus sign. With the ambient 0.35 and a white
// sun of intensity 1, a face turned straight to the sun has its colour multiplied by 1.35 and one
// turned away by 0.35. Alpha is left unlit.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uTint * vColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    if (uLit != 0) {
        float ndl = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * ndl;
    }
    fragColor = c;
}
)";

// Triangles on the CPU side, in the form Upload takes: indices count from 0 into the vertices
// beside them.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Leaves the vertex colour at MeshVertex's defaults; callers with colours of their own overwrite
// it afterwards.
MeshVertex V(Vector3 p, Vector3 n, float u, float v) { return MeshVertex{p.x, p.y, p.z, n.x, n.y, n.z, u, v}; }

// Normals and uvs may be shorter than the vertices: a vertex without a normal gets (0, 0, -1), one
// without a uv gets (0, 0).
MeshData FromMesh(const Mesh& mesh) {
    MeshData m;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 0, -1);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0, 0);
        m.vertices.push_back(V(mesh.vertices[i], n, uv.x, uv.y));
    }
    for (int index : mesh.triangles)
        if (index >= 0 && static_cast<size_t>(index) < mesh.vertices.size()) m.indices.push_back(static_cast<uint32_t>(index));
    // Keeps whole triangles only: 8 indices become 6.
    m.indices.resize(m.indices.size() / 3 * 3);
    return m;
}

// The triangles of a built-in shape, from the one place that makes them.
MeshData Builtin(PrimitiveType type) {
    Mesh mesh;
    Mesh::BuildPrimitive(type, mesh);
    return FromMesh(mesh);
}

// A vao of 0 means nothing has been made yet. There is no destructor, so whoever drops one must
// call Free first or its GL objects leak.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    // For meshes of their own vertices: what was uploaded, to notice edits, and whose it was.
    size_t vertexCount = 0, indexCount = 0;
    // Sweep frees the entry once this reads null; the built-in shapes and the stream leave it
    // unset.
    Ref<Mesh> owner;
};

// Makes the GL objects on first use and replaces their contents on later calls. It returns with
// the mesh's vertex array bound, and the line and immediate drawing rely on that, since they draw
// straight after it.
void Upload(GpuMesh& gpu, const MeshData& data, GLenum usage) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The vertex array remembers its element buffer, so this binding must follow that of the
        // vertex array; later draws then need only bind the vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        SetMeshVertexLayout();
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), usage);
    gpu.count = static_cast<GLsizei>(data.indices.size());
}

// Resets the struct to its empty state, so a second call does nothing and a later Upload makes new
// objects.
void Free(GpuMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    gpu = GpuMesh{};
}


// A renderer's colour: "_BaseColor", else "_Color", an override in a property block winning over
// the material; white when neither says anything.
Color RenderedColor(const Renderer& r) {
    // One block covers the whole renderer and the other its material slot 0; both are asked, since
    // either may hold the colour.
    MaterialPropertyBlock wide, first;
    r.GetPropertyBlock(wide);
    r.GetPropertyBlock(first, 0);
    const Material* material = r.sharedMaterial();
    for (const char* name : {"_BaseColor", "_Color"}) {
        // The name is settled before the source: if the material has "_BaseColor" and a block only
        // "_Color", "_BaseColor" is still the one looked up.
        if (first.HasColor(name) || wide.HasColor(name) || (material && material->HasColor(name)))
            return r.GetRenderedColor(name);
    }
    return Color::white;
}

// Decided by a case-sensitive search in the shader's name. A renderer without a material counts as
// lit.
bool Unlit(const Renderer& r) {
    const Material* m = r.sharedMaterial();
    return m && (m->shader.find("Unlit") != std::string::npos || m->shader.find("Sprite") != std::string::npos);
}

// True when the camera's mask lacks the object's layer: layer 5 is hidden unless bit 32 is set.
bool Culled(const Camera& camera, const Component& c) {
    return (camera.cullingMask & (1 << (c.gameObject()->layer & 31))) == 0;
}

// What every camera of a frame draws from.
struct SceneLists {
    // Null when no directional light is active; meshes then show their plain colour, without
    // shading.
    const Light* sun = nullptr;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SpriteRenderer*> spriteRenderers;
    std::vector<LineRenderer*> lineRenderers;
};

// The first active directional light found becomes the sun. The renderer lists are unfiltered,
// because visibility and layer are tested per camera. They hold raw pointers, so the result is
// meant for a single render call and must not be kept.
SceneLists CollectScene() {
    SceneLists scene;
    for (Light* l : Object::FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->type == LightType::Directional) {
            scene.sun = l;
            break;
        }
    scene.meshRenderers = Object::FindObjectsOfType<MeshRenderer>();
    scene.spriteRenderers = Object::FindObjectsOfType<SpriteRenderer>();
    scene.lineRenderers = Object::FindObjectsOfType<LineRenderer>();
    return scene;
}

// The engine's blend numbering; unknown values fall back to the usual alpha blend.
GLenum BlendFactor(int value, GLenum fallback) {
    // The position in the table is the engine's number: 5 is GL_SRC_ALPHA and 10 is
    // GL_ONE_MINUS_SRC_ALPHA, so the order must not change.
    static const GLenum factors[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                     GL_ONE_MINUS_SRC_ALPHA};
    // The 11 is the length of the table and has to grow with it.
    return value >= 0 && value < 11 ? factors[value] : fallback;
}

}  // namespace

// The renderer's GL state and the steps of a frame. One instance serves both the window and
// offscreen targets, so every step sets the state it depends on or restores what it changed.
struct GlRenderer::Impl {
    GLuint program = 0;
    GLint uViewProjection = -1, uModel = -1, uUvRect = -1, uTint = -1, uLit = -1, uLightDir = -1, uLightColor = -1,
          uAmbient = -1, uUseTexture = -1, uTexture = -1;
    // Keyed by the PrimitiveType value and filled in Init.
    std::map<int, GpuMesh> builtins;
    std::map<int, GpuMesh> meshes;  // by instance id
    GlTextureCache textures;
    GlParticles particles;
    GlSky sky;
    GlFullScreenPass pass;
    // Set from the pass's Init; when false, Render does not look for a pass material at all.
    bool passReady = false;
    GpuMesh stream;  // lines, rebuilt per draw
    // Counts the frames rendered, to time the sweeps.
    int frames = 0;

    // Needs the GL context current, and so do the destructors of the other members, which run
    // after this body.
    ~Impl() {
        for (auto& [k, m] : builtins) Free(m);
        for (auto& [k, m] : meshes) Free(m);
        Free(stream);
        if (program) glDeleteProgram(program);
    }

    // Finds the GPU copy of a mesh, uploading it when needed; null when there is nothing to draw.
    // The pointer stays good while other meshes are added, because std::map does not move its
    // elements, but not past a Sweep that erases the entry.
    const GpuMesh* MeshFor(const Mesh* mesh) {
        if (!mesh) return nullptr;
        // A mesh that names a primitive and has no vertices of its own shares the built-in copy;
        // once it has vertices, those are used.
        if (mesh->primitive >= 0 && mesh->vertices.empty()) {
            auto it = builtins.find(mesh->primitive);
            return it == builtins.end() ? nullptr : &it->second;
        }
        GpuMesh& gpu = meshes[mesh->GetInstanceID()];
        // Uploads on first sight and whenever either count differs from the last upload: a mesh
        // going from 36 to 39 triangle indices is sent again.
        if (!gpu.vao || gpu.vertexCount != mesh->vertices.size() || gpu.indexCount != mesh->triangles.size()) {
            Upload(gpu, FromMesh(*mesh), GL_STATIC_DRAW);
            gpu.owner = Ref<Mesh>(const_cast<Mesh*>(mesh));
            gpu.vertexCount = mesh->vertices.size();
            gpu.indexCount = mesh->triangles.size();
        }
        // A mesh without usable triangles keeps its entry but is reported as nothing to draw.
        return gpu.count > 0 ? &gpu : nullptr;
    }

    // The GL texture of a Texture2D that holds pixels; 0 for anything else.
    GLuint TextureFor(const Texture* texture) { return textures.For(texture); }

    // GPU copies of meshes and textures that were destroyed go too.
    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.get()) {
                ++it;
                continue;
            }
            // Must come before the erase, which would otherwise lose the GL names without deleting
            // them.
            Free(it->second);
            it = meshes.erase(it);
        }
        textures.DropDead();
        particles.Sweep();
    }

    // GL_FALSE means no transposing: the sixteen floats starting at m00 must lie in column order.
    void SetModel(const Matrix4x4& model) { glUniformMatrix4fv(uModel, 1, GL_FALSE, &model.m00); }
    void SetTint(const Color& c) { glUniform4f(uTint, c.r, c.g, c.b, c.a); }
    // An id of 0 switches sampling off in the shader, leaving tint and vertex colour alone. Unit 0
    // is the one BeginScene gives to uTexture.
    void BindTexture(GLuint id) {
        glUniform1i(uUseTexture, id ? 1 : 0);
        if (id) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, id);
        }
    }
    // Draws one camera's scene into the bound framebuffer, inside its pixel rect; the draw calls.
    int DrawCamera(Camera& camera, const SceneLists& scene) {
        Impl& g = *this;
        int calls = 0;
        const Rect px = camera.pixelRect();
        const GLint vx = static_cast<GLint>(px.x), vy = static_cast<GLint>(px.y);
        const GLsizei vw = static_cast<GLsizei>(px.width), vh = static_cast<GLsizei>(px.height);
        // A rect less than one pixel wide or high truncates to 0 and draws nothing.
        if (vw <= 0 || vh <= 0) return 0;
        glViewport(vx, vy, vw, vh);
        // glClear ignores the viewport but obeys the scissor, so without this a camera with a
        // small rect would wipe the whole target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        // glClear leaves the depth buffer alone while depth writes are off, so they are switched
        // on first.
        glDepthMask(GL_TRUE);
        // A skybox camera clears to its background colour as well, and the sky layers are drawn
        // over it. Flags other than the three handled here keep what earlier cameras drew.
        if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
            const Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        // Applied right to left: world to camera space first, then the projection.
        const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        glUniformMatrix4fv(g.uViewProjection, 1, GL_FALSE, &viewProjection.m00);
        glUniform4f(g.uUvRect, 0, 0, 1, 1);
        const Vector3 cameraPosition = camera.transform()->position();
        const Vector3 cameraForward = camera.transform()->forward();
        // Depth is measured along the view direction, not as a straight distance: from the origin
        // looking along +z, the point (3, 0, 10) has depth 10.
        auto depthOf = [&](const Vector3& p) { return Vector3::Dot(p - cameraPosition, cameraForward); };

        // Opaque meshes first, the depth buffer sorting them; see-through ones join the sprites.
        struct Blended {
            int order;
            float depth;
            const Renderer* renderer;
        };
        std::vector<Blended> blended;
        glEnable(GL_DEPTH_TEST);
        // Of two surfaces at equal depth, the one drawn later shows.
        glDepthFunc(GL_LEQUAL);
        // Used for opaque and see-through meshes alike; the caller sets the depth writes. A
        // renderer without a filter or a drawable mesh is skipped and not counted.
        auto drawMesh = [&](const MeshRenderer& r) {
            const MeshFilter* filter = r.gameObject()->GetComponent<MeshFilter>();
            const GpuMesh* gpu = filter ? g.MeshFor(filter->mesh()) : nullptr;
            if (!gpu) return;
            const Material* material = r.sharedMaterial();
            g.SetModel(r.transform()->localToWorldMatrix());
            g.SetTint(RenderedColor(r));
            // Lighting needs a sun, since BeginScene sets the light uniforms only when there is
            // one.
            glUniform1i(g.uLit, scene.sun && !Unlit(r) ? 1 : 0);
            Texture* texture = material ? material->mainTexture() : nullptr;
            if (!texture && material) texture = material->GetTexture("_BaseMap");
            g.BindTexture(g.TextureFor(texture));
            glBindVertexArray(gpu->vao);
            glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
            ++calls;
        };
        // The background layers before anything else, farthest first, each over the one behind.
        if (g.sky.ready()) {
            std::vector<std::pair<float, const MeshRenderer*>> layers;
            for (const MeshRenderer* r : scene.meshRenderers)
                if (r->isVisible() && !Culled(camera, *r) && GlSky::IsSky(*r))
                    layers.emplace_back(depthOf(r->transform()->position()), r);
            // Depths 10, 30 and 20 are drawn as 30, 20, 10; layers of equal depth keep the order
            // they were found in.
            std::stable_sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [depth, r] : layers) {
                const MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
                const GpuMesh* gpu = filter ? g.MeshFor(filter->mesh()) : nullptr;
                if (!gpu) continue;
                glBindVertexArray(gpu->vao);
                g.sky.Draw(GlSky::Read(*r), viewProjection, r->transform()->localToWorldMatrix(), px, gpu->count);
                ++calls;
            }
            // The sky draws with its own shader, and glUniform calls go to the program in use, so
            // the main one must be back before the next mesh.
            glUseProgram(g.program);
        }
        for (const MeshRenderer* r : scene.meshRenderers) {
            // Sky renderers are left out only when the sky shader drew them above; otherwise they
            // go through as ordinary meshes.
            if (!r->isVisible() || Culled(camera, *r) || (g.sky.ready() && GlSky::IsSky(*r))) continue;
            // An alpha of 254/255, about 0.996, already counts as see-through; 0.999 leaves room
            // for rounding in an opaque colour.
            if (RenderedColor(*r).a < 0.999f) {
                blended.push_back({r->sortingOrder, depthOf(r->transform()->position()), r});
                continue;
            }
            drawMesh(*r);
        }
        for (const SpriteRenderer* r : scene.spriteRenderers)
            if (r->isVisible() && r->sprite.get() && !Culled(camera, *r))
                blended.push_back({r->sortingOrder, depthOf(r->transform()->position()), r});

        // Back to front within each sorting order; nothing written to depth, so overlaps blend.
        std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
            // Sorting order beats distance: an item of order 1 at depth 50 is drawn after, and so
            // over, one of order 0 at depth 5.
            if (a.order != b.order) return a.order < b.order;
            return a.depth > b.depth;
        });
        glDepthMask(GL_FALSE);
        const GpuMesh& quad = g.builtins[static_cast<int>(PrimitiveType::Quad)];
        for (const Blended& item : blended) {
            // The list holds only mesh and sprite renderers, which is what allows the static_cast
            // below; another kind added to it would need its own branch here.
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(item.renderer)) {
                drawMesh(*mesh);
                continue;
            }
            const auto& sr = static_cast<const SpriteRenderer&>(*item.renderer);
            const Sprite* sprite = sr.sprite.get();
            const Vector2 size = sprite->worldSize();
            const Vector2 pivot = sprite->pivot;
            // Read right to left: the quad is scaled to the sprite's size, then moved so that the
            // pivot falls on the object's origin. A 2 x 4 sprite with pivot (0.5, 0) moves by (0,
            // 2) and stands on its origin.
            const Matrix4x4 model = sr.transform()->localToWorldMatrix() *
                                    Matrix4x4::Translate(Vector3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0)) *
                                    Matrix4x4::Scale(Vector3(size.x * (sr.flipX ? -1.0f : 1.0f), size.y * (sr.flipY ? -1.0f : 1.0f), 1));
            g.SetModel(model);
            g.SetTint(sr.color);
            glUniform1i(g.uLit, 0);
            const Texture2D* texture = sprite->texture.get();
            // With an id of 0 the sprite is drawn as a plain quad in its colour.
            const GLuint id = g.TextureFor(texture);
            g.BindTexture(id);
            // Turns the pixel rect into uv offset and scale: (64, 0, 32, 32) in a 128 x 64 texture
            // gives (0.5, 0, 0.25, 0.5). The check also prevents a division by zero.
            if (id && texture->width > 0 && texture->height > 0) {
                const Rect tr = sprite->textureRect();
                const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
                glUniform4f(g.uUvRect, tr.x / tw, tr.y / th, tr.width / tw, tr.height / th);
            }
            glBindVertexArray(quad.vao);
            glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
            // Back to the whole texture, since a mesh drawn next does not set the uv rect itself.
            glUniform4f(g.uUvRect, 0, 0, 1, 1);
            ++calls;
        }

        // Particles over the sprites: depth-tested against the world, blended among themselves.
        if (g.particles.Build(camera)) {
            // Build has already put the corners in world space and the colours in the vertices, so
            // the model is the identity and the tint white.
            g.SetModel(Matrix4x4::identity);
            g.SetTint(Color::white);
            glUniform1i(g.uLit, 0);
            glUniform4f(g.uUvRect, 0, 0, 1, 1);
            g.BindTexture(g.particles.dotTexture());
            glDepthMask(GL_FALSE);
            g.particles.DrawBuilt();
            glDepthMask(GL_TRUE);
            ++calls;
        }

        // Lines: a ribbon through the points, turned to face the camera.
        g.SetModel(Matrix4x4::identity);
        g.SetTint(Color::white);
        glUniform1i(g.uLit, 0);
        g.BindTexture(0);
        for (const LineRenderer* line : scene.lineRenderers) {
            // At least two points are needed: a single one has no direction and would make n - 1
            // zero in the division for t below.
            if (!line->isVisible() || line->positions.size() < 2 || Culled(camera, *line)) continue;
            std::vector<Vector3> points = line->positions;
            if (!line->useWorldSpace)
                for (Vector3& p : points) p = line->transform()->localToWorldMatrix().MultiplyPoint3x4(p);
            // Repeating the first point closes the ring: 4 points become 5, giving 4 segments.
            if (line->loop) points.push_back(points.front());
            MeshData strip;
            const size_t n = points.size();
            for (size_t i = 0; i < n; ++i) {
                // The direction at a point runs from its previous neighbour to its next one, so
                // the ribbon bends evenly at corners; the two ends use their single segment.
                const Vector3 along = (points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]).normalized();
                // An orthographic camera sees every point along the same direction; a perspective
                // one needs it worked out per point.
                const Vector3 toCamera = camera.orthographic ? cameraForward * -1.0f : (cameraPosition - points[i]).normalized();
                Vector3 side = Vector3::Cross(along, toCamera).normalized();
                // Counts points, not length: with 5 points t is 0, 0.25, 0.5, 0.75 and 1, however
                // unevenly they are spaced.
                const float t = static_cast<float>(i) / static_cast<float>(n - 1);
                // Half the width goes to each side of the point.
                side = side * (0.5f * line->WidthAt(t) * line->widthMultiplier);
                const Color c = line->ColorAt(t);
                for (const Vector3& p : {points[i] - side, points[i] + side}) {
                    MeshVertex v = V(p, toCamera, 0, t);
                    v.r = c.r, v.g = c.g, v.b = c.b, v.a = c.a;
                    strip.vertices.push_back(v);
                }
                if (i + 1 < n) {
                    const uint32_t a = static_cast<uint32_t>(2 * i);
                    // Point i owns vertices 2i and 2i + 1. The first segment gives triangles (0,
                    // 1, 2) and (2, 1, 3), so 3 points make 6 vertices and 12 indices.
                    for (uint32_t k : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) strip.indices.push_back(k);
                }
            }
            Upload(g.stream, strip, GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, g.stream.count, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
        // Then whatever the game draws over this camera's scene.
        Camera* self = &camera;
        // The handlers run inside GL::Record, and the batches it returns are drawn here while this
        // camera's view and projection are still set.
        calls += DrawImmediate(GL::Record([self] { Camera::onPostRender().Invoke(self); }));
        glDepthMask(GL_TRUE);
        return calls;
    }

    // Immediate batches in the current view; blending and depth writes as each batch's pass asks.
    int DrawImmediate(const std::vector<GLBatch>& batches) {
        int calls = 0;
        SetTint(Color::white);
        glUniform1i(uLit, 0);
        BindTexture(0);
        glUniform4f(uUvRect, 0, 0, 1, 1);
        for (const GLBatch& batch : batches) {
            MeshData data;
            for (const GLVertex& gv : batch.vertices) {
                MeshVertex v = V(gv.position, Vector3(0, 0, -1), 0, 0);
                v.r = gv.color.r, v.g = gv.color.g, v.b = gv.color.b, v.a = gv.color.a;
                data.vertices.push_back(v);
            }
            const uint32_t n = static_cast<uint32_t>(data.vertices.size());
            GLenum primitive = GL_TRIANGLES;
            if (batch.mode == GL::QUADS) {
                // An incomplete last quad is dropped: 10 vertices make 2 quads and 12 indices. The
                // two branches below drop leftover vertices in the same way.
                for (uint32_t q = 0; q + 3 < n; q += 4)
                    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(q + k);
            } else if (batch.mode == GL::LINES) {
                primitive = GL_LINES;
                for (uint32_t i = 0; i + 1 < n; i += 2) data.indices.insert(data.indices.end(), {i, i + 1});
            } else {
                for (uint32_t i = 0; i + 2 < n; i += 3) data.indices.insert(data.indices.end(), {i, i + 1, i + 2});
            }
            if (data.indices.empty()) continue;
            // All batches share the stream mesh, each upload replacing the one before, so a batch
            // must be drawn before the next is uploaded.
            Upload(stream, data, GL_STREAM_DRAW);
            SetModel(batch.matrix);
            SetTint(batch.tint);
            glBlendFunc(BlendFactor(batch.srcBlend, GL_SRC_ALPHA), BlendFactor(batch.dstBlend, GL_ONE_MINUS_SRC_ALPHA));
            glDepthMask(batch.zWrite ? GL_TRUE : GL_FALSE);
            glDrawElements(primitive, stream.count, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
        // Back to the usual alpha blend, which the next camera's drawing expects and does not set
        // itself.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        return calls;
    }

    // Program, blending and the sun's light: what every camera of a frame draws with.
    void BeginScene(const SceneLists& scene) {
        // The glUniform calls below and in DrawCamera act on the program in use, so this comes
        // first, and BeginScene must precede every DrawCamera.
        glUseProgram(program);
        glUniform1i(uTexture, 0);
        glDisable(GL_CULL_FACE);  // left-handed world, mirrored scales: winding says nothing reliable
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(uLit, 0);
        if (const Light* sun = scene.sun) {
            // Normalized because the shader uses the direction in a dot product without
            // normalizing it again.
            const Vector3 d = sun->transform()->forward().normalized();
            glUniform3f(uLightDir, d.x, d.y, d.z);
            glUniform3f(uLightColor, sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity);
            glUniform1f(uAmbient, 0.35f);
        }
    }
};

// Makes no GL calls; the GL objects wait for Init.
GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, as deleting it requires.
GlRenderer::~GlRenderer() = default;

// Only the main program is essential. Without particles, sky or pass the renderer still works, so
// their failure does not make this return false.
bool GlRenderer::Init() {
    Impl& g = *_impl;
    g.program = BuildProgram(kVertexShader, kFragmentShader, "Renderer");
    if (!g.program) return false;
    // A uniform GL does not find yields -1, and glUniform calls ignore that location.
    g.uViewProjection = glGetUniformLocation(g.program, "uViewProjection");
    g.uModel = glGetUniformLocation(g.program, "uModel");
    g.uUvRect = glGetUniformLocation(g.program, "uUvRect");
    g.uTint = glGetUniformLocation(g.program, "uTint");
    g.uLit = glGetUniformLocation(g.program, "uLit");
    g.uLightDir = glGetUniformLocation(g.program, "uLightDir");
    g.uLightColor = glGetUniformLocation(g.program, "uLightColor");
    g.uAmbient = glGetUniformLocation(g.program, "uAmbient");
    g.uUseTexture = glGetUniformLocation(g.program, "uUseTexture");
    g.uTexture = glGetUniformLocation(g.program, "uTexture");
    if (!g.particles.Init()) Debug::LogWarning(LogTag{"Renderer"}, "no particle buffers; effects are not drawn");
    if (!g.sky.Init()) Debug::LogWarning(LogTag{"Renderer"}, "no sky shader; the background layers draw flat");
    g.passReady = g.pass.Init();
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
                               PrimitiveType::Plane, PrimitiveType::Quad})
        Upload(g.builtins[static_cast<int>(type)], Builtin(type), GL_STATIC_DRAW);
    return true;
}

// Reads the last capture, whose rows start at the bottom as glReadPixels delivers them, so y = 0
// is the lowest row. In a capture 4 wide, (1, 2) is element 9. Outside the capture it returns a
// default Color32.
Color32 GlRenderer::CapturedPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _captureWidth || y >= _captureHeight) return Color32();
    return _capture[static_cast<size_t>(y) * static_cast<size_t>(_captureWidth) + static_cast<size_t>(x)];
}

void GlRenderer::Render(int width, int height) {
    Impl& g = *_impl;
    _drawCalls = 0;
    if (!g.program || width <= 0 || height <= 0) return;
    // Every 60th frame, before anything is drawn, so no mesh pointer of this frame is in use when
    // entries are erased.
    if (++g.frames % 60 == 0) g.Sweep();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Clears the whole window to black first, so areas that no camera covers do not keep old
    // pixels.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> cameras;
    // Cameras with a target texture are not drawn to the window.
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture.get()) cameras.push_back(c);
    // Lower depth first, so a camera of higher depth draws over it; equal depths keep their order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Effects move once a frame, whatever number of cameras then shows them.
    g.particles.Step(Time::deltaTime());

    const Material* pass = g.passReady ? GlFullScreenPass::Current() : nullptr;
    // Must come before the cameras draw, as it redirects them into the offscreen target. If it
    // fails they draw to the window and End is skipped.
    const bool throughPass = pass && g.pass.Begin(width, height);
    const SceneLists scene = CollectScene();
    g.BeginScene(scene);
    for (Camera* camera : cameras) _drawCalls += g.DrawCamera(*camera, scene);
    glBindVertexArray(0);
    if (throughPass) {
        g.pass.End(*pass, width, height);
        ++_drawCalls;
    }

    // The last camera leaves its own viewport and the depth test on; the overlay needs the whole
    // window and must not be hidden by the scene's depth.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    if (_overlay) _overlay(width, height);

    // Taken after the overlay, so the capture includes it. The flag is cleared, so one request
    // yields one capture.
    if (_captureNext) {
        _captureNext = false;
        _capture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _capture.data());
        _captureWidth = width;
        _captureHeight = height;
    }
}

// Draws one camera into a temporary framebuffer and reads it back, bottom row first. On false,
// pixels is left as it was. Particles are not stepped, so they appear as the last Render left
// them, and neither the full-screen pass nor the overlay is applied.
bool GlRenderer::RenderCameraToTarget(Camera& camera, int width, int height, std::vector<Color32>& pixels) {
    Impl& g = *_impl;
    constexpr LogTag tag{"Renderer"};
    if (!g.program || width <= 0 || height <= 0) return false;
    GLint maxSize = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // Checked beforehand because GL refuses storage beyond these limits; both width and height
    // must fit the renderbuffer and the viewport.
    if (width > maxSize || height > maxSize || width > maxViewport[0] || height > maxViewport[1]) {
        Debug::LogError(tag, "cannot render " + std::to_string(width) + " x " + std::to_string(height) +
                                 " offscreen: GL allows at most " + std::to_string(std::min(maxSize, maxViewport[0])) +
                                 " x " + std::to_string(std::min(maxSize, maxViewport[1])));
        return false;
    }
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // Renderbuffers are enough here, since the result is only read back and never sampled as a
    // texture.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // Whatever the camera leaves uncleared starts transparent, so a see-through background stays so.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const SceneLists scene = CollectScene();
        g.BeginScene(scene);
        g.DrawCamera(camera, scene);
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        Debug::LogError(tag, "the offscreen target is incomplete; nothing rendered");
    }
    // Reached on success and failure alike, so the temporary objects are deleted either way and
    // later drawing goes to the window again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

}  // namespace Engine::Sdl
