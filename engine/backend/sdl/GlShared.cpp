/*
 * Builds shader programs, describes the mesh vertex to GL and keeps GPU copies of textures. A
 * texture given to For goes one of two ways: if FromFile accepts it, its PNG is decoded and kept
 * by content path; otherwise a Texture2D's pixels are kept by instance ID and uploaded again when
 * they change. Failures are stored as GL name 0, so they are not retried on each draw. DropDead
 * prunes the per-object entries only; file textures stay until the cache is destroyed.
 */
#include "engine/backend/sdl/GlShared.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/ImageConversion.h"

namespace Engine::Sdl {
namespace {
GLuint Compile(GLenum kind, const char* source, const char* who) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::LogError(LogTag{who}, std::string("shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, const char* who) {
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, who);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, who);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::LogError(LogTag{who}, std::string("shaders do not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetMeshVertexLayout() {
    // Twelve floats make a 48-byte stride, with the fields at byte offsets 0, 12, 24 and 32. The
    // bound vertex array records these pointers together with the array buffer bound now, so both
    // must be bound before the call.
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, r)));
}

GlTextureCache::~GlTextureCache() {
    for (auto& [k, e] : _entries)
        if (e.id) glDeleteTextures(1, &e.id);
    for (auto& [path, id] : _files)
        if (id) glDeleteTextures(1, &id);
}

namespace {
// Works on whatever texture is bound, so it must follow glBindTexture. The minifying filter has to
// be set: GL's default expects mipmaps, none are uploaded, and the texture would count as
// incomplete.
void Sampling(const Texture& t) {
    const GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = t.wrapMode == TextureWrapMode::Repeat   ? GL_REPEAT
                       : t.wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                               : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Both renderers keep a cache; a bad file is still one line in the log.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}
bool FirstReport(const std::string& path) { return Reported().insert(path).second; }
const int kResetHook = Runtime::AddResetHook([] { Reported().clear(); });

// The file's pixels, rows from the bottom; false with why set.
bool ReadImageFile(const std::string& contentPath, int& w, int& h, std::vector<Color32>& pixels, std::string& why) {
    // front() needs a non-empty path, which FromFile has already ensured. Two dots are refused
    // anywhere, so a name such as a..b.png fails as well.
    if (contentPath.find("..") != std::string::npos || contentPath.front() == '/') {
        why = "the path leaves the content folder";
        return false;
    }
    std::ifstream in(Assets::FullPath(contentPath), std::ios::binary);
    if (!in) {
        why = "no such file";
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ImageConversion::DecodePNG(bytes, w, h, pixels, why);
}
}  // namespace

bool GlTextureCache::FromFile(const Texture* texture) {
    if (!texture || texture->source.empty()) return false;
    const auto* t2d = dynamic_cast<const Texture2D*>(texture);
    // Pixels of its own (made or loaded in code) win over the file.
    return !t2d || t2d->revision() == 0;
}

GLuint GlTextureCache::FileTexture(const Texture& texture) {
    if (auto it = _files.find(texture.source); it != _files.end()) return it->second;
    // The entry exists, holding 0, before the file is read, so a failure is remembered and the
    // next lookup returns without touching the disk.
    GLuint& id = _files[texture.source];
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    std::string why;
    if (!ReadImageFile(texture.source, w, h, pixels, why)) {
        if (FirstReport(texture.source))
            Debug::LogWarning(LogTag{"Renderer"}, "cannot draw the image \"" + texture.source + "\" of texture \"" +
                                                      texture.name() + "\": " + why + "; it is drawn untextured");
        return id = 0;
    }
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Sampling(texture);
    return id;
}

GLuint GlTextureCache::For(const Texture* texture) {
    if (FromFile(texture)) return FileTexture(*texture);
    const auto* t2d = dynamic_cast<const Texture2D*>(texture);
    if (!t2d || t2d->width <= 0 || t2d->height <= 0) return 0;
    Entry& gpu = _entries[t2d->GetInstanceID()];
    // A fresh entry has no owner and so cannot match. Comparing the owner as well as the ID keeps
    // an entry from serving a different object.
    if (gpu.owner.get() == t2d && gpu.revision == t2d->revision() && gpu.width == t2d->width &&
        gpu.height == t2d->height)
        return gpu.id;
    const std::vector<Color32> pixels = t2d->GetPixels32();
    // The entry is stamped before the pixel count is checked, so a mismatch is remembered as 0
    // until the revision or size changes.
    gpu.revision = t2d->revision();
    gpu.width = t2d->width;
    gpu.height = t2d->height;
    gpu.owner = Ref<Texture>(const_cast<Texture2D*>(t2d));
    // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int.
    if (pixels.size() != static_cast<size_t>(t2d->width) * static_cast<size_t>(t2d->height)) {
        if (gpu.id) glDeleteTextures(1, &gpu.id);
        return gpu.id = 0;
    }
    // An existing name is reused; glTexImage2D replaces its storage, so a change of size needs no
    // new texture.
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2d->width, t2d->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Sampling(*t2d);
    return gpu.id;
}

void GlTextureCache::DropDead() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A null owner means the texture object is gone. erase returns the next entry, so the loop
        // steps forward only when it keeps one.
        if (it->second.owner.get()) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = _entries.erase(it);
    }
}

}  // namespace Engine::Sdl
