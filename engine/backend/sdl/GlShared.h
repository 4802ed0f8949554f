#pragma once
// GL pieces both renderers use: building a shader program and keeping GPU copies of textures.
// Main thread, with the window's GL context current.
#include <epoxy/gl.h>

#include <map>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace Engine::Sdl {

// Compiles and links the two stages; 0 (logged under who) when either fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* who);

// GL textures of Texture2Ds that hold pixels, uploaded again when their revision or size changes.
class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // The GL texture of texture; 0 for anything that is not a Texture2D holding its pixels.
    GLuint For(const Texture* texture);
    // Gives back the GL names of textures whose objects are gone.
    void DropDead();

private:
    struct Entry {
        GLuint id = 0;
        int revision = -1;
        int width = 0, height = 0;
        Ref<Texture> owner;
    };
    std::map<int, Entry> _entries;
};

}  // namespace Engine::Sdl
