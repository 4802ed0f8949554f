#pragma once
// GL pieces the renderers share: building a shader program, the mesh shader's vertex, and GPU
// copies of textures.
// Main thread, with the window's GL context current.
#include <epoxy/gl.h>

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace Engine::Sdl {

// Compiles and links the two stages; 0 (logged under who) when either fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* who);

// One vertex of the mesh shader: position, normal, uv and colour at attributes 0..3.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r = 1, g = 1, b = 1, a = 1;
};
// Points attributes 0..3 of the bound vertex array at MeshVertex fields of the bound array buffer.
void SetMeshVertexLayout();

// GL textures of Texture2Ds that hold pixels, uploaded again when their revision or size changes,
// and of textures that name an image file under content (source) and hold no pixels of their
// own, read once per file. A file that cannot be read is reported once and draws untextured.
class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // The GL texture of texture; 0 for anything with neither pixels nor a readable image file.
    GLuint For(const Texture* texture);
    // Whether For would draw texture from its image file rather than its pixels.
    static bool FromFile(const Texture* texture);
    // Gives back the GL names of textures whose objects are gone.
    void DropDead();

private:
    struct Entry {
        GLuint id = 0;
        int revision = -1;
        int width = 0, height = 0;
        Ref<Texture> owner;
    };
    GLuint FileTexture(const Texture& texture);
    std::map<int, Entry> _entries;
    // By content path; 0 for a file that could not be read.
    std::map<std::string, GLuint> _files;
};

}  // namespace Engine::Sdl
