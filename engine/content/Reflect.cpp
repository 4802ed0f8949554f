/*
 * Supplies the shared parts of reading fields from JSON: error reporting with file and path,
 * loading of referenced assets, fitting a found object to the type a field wants, and the codecs
 * for math types. The codecs gather numbers in a local array and assign the target only once
 * everything has parsed, so a failed read leaves it as it was. Most accept a list or an object
 * with named members.
 */
#include "engine/content/Reflect.h"

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

using nlohmann::json;

// An empty path means the document root and is shown as "/".
void LoadContext::Error(const std::string& path, const std::string& message) {
    ++errors;
    Debug::LogError(file + ": " + (path.empty() ? "/" : path) + ": " + message);
}

// The chain is checked before loading so that a circular reference is reported at the field that
// closes it. Either failure gives null and adds to the error count.
Object* LoadContext::LoadAsset(const std::string& assetPath, const std::string& jsonPath) {
    if (std::string chain = Assets::LoadingChain(assetPath); !chain.empty()) {
        Error(jsonPath, "\"" + assetPath + "\" refers back to a file being loaded (" + chain + "); left empty");
        return nullptr;
    }
    Object* o = Assets::Load(assetPath);
    if (!o) Error(jsonPath, "asset \"" + assetPath + "\" could not be loaded");
    return o;
}

std::string ShortJson(const nlohmann::json& j) {
    constexpr size_t kMaxShown = 80;
    // The replace handler substitutes invalid UTF-8, where the default would throw while a message
    // is being built.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kMaxShown) {
        // Moves the cut back to the start of a UTF-8 character. If a two-byte character fills
        // bytes 79 and 80, byte 80 is a continuation byte, so the cut becomes 79 and the whole
        // character is dropped.
        size_t cut = kMaxShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// A game object yields its first living component of the wanted type, or null. A component that
// does not fit is retried through its game object, so a reference to one component can resolve to
// a sibling.
Object* AdaptReference(Object* found, const TypeInfo& wanted) {
    if (!found) return nullptr;
    if (found->GetType().IsSubclassOf(wanted)) return found;
    if (auto* go = dynamic_cast<GameObject*>(found)) {
        if (wanted.IsSubclassOf(Component::StaticType()) || &wanted == &Component::StaticType()) {
            for (auto& c : go->components())
                if (c->IsAlive() && c->GetType().IsSubclassOf(wanted)) return c.get();
        }
        return nullptr;
    }
    if (auto* c = dynamic_cast<Component*>(found)) {
        if (&wanted == &GameObject::StaticType()) return c->gameObject();
        return AdaptReference(c->gameObject(), wanted);
    }
    // Other assets are returned even when the type does not match; Assets::Load and CrossSceneRef
    // follow up with a dynamic_cast that turns a mismatch into null.
    return found;
}

namespace {
// Accepts minN to n numbers and leaves the remaining outputs as the caller set them. On failure
// some outputs may already be overwritten, so callers pass a scratch array.
bool Floats(const json& j, float* out, size_t n, size_t minN) {
    if (!j.is_array() || j.size() < minN || j.size() > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!JsonNumberTo(j[i], out[i], nullptr)) return false;
    }
    return true;
}
bool Ints(const json& j, int* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // The integer test refuses 1.5 and also 1.0, which JSON parsing stores as a float.
        if (!j[i].is_number_integer() || !JsonNumberTo(j[i], out[i], nullptr)) return false;
    }
    return true;
}
// Absent keys keep the caller's value, so {"y": 2} changes y alone and {} succeeds without
// changing anything.
bool Keyed(const json& j, const char* const* keys, float* out, size_t n) {
    if (!j.is_object()) return false;
    for (size_t i = 0; i < n; ++i)
        if (auto it = j.find(keys[i]); it != j.end()) {
            if (!JsonNumberTo(*it, out[i], nullptr)) return false;
        }
    return true;
}
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool JsonCodec<Vector2>::Read(const json& j, Vector2& v) {
    float f[2] = {v.x, v.y};
    static const char* const k[] = {"x", "y"};
    if (!Floats(j, f, 2, 2) && !Keyed(j, k, f, 2)) return false;
    v = Vector2(f[0], f[1]);
    return true;
}
bool JsonCodec<Vector3>::Read(const json& j, Vector3& v) {
    float f[3] = {v.x, v.y, v.z};
    static const char* const k[] = {"x", "y", "z"};
    // Two numbers are enough: [1, 2] read onto (0, 0, 5) gives (1, 2, 5).
    if (!Floats(j, f, 3, 2) && !Keyed(j, k, f, 3)) return false;
    v = Vector3(f[0], f[1], f[2]);
    return true;
}
bool JsonCodec<Vector4>::Read(const json& j, Vector4& v) {
    float f[4] = {v.x, v.y, v.z, v.w};
    static const char* const k[] = {"x", "y", "z", "w"};
    if (!Floats(j, f, 4, 4) && !Keyed(j, k, f, 4)) return false;
    v = Vector4(f[0], f[1], f[2], f[3]);
    return true;
}
bool JsonCodec<Vector2Int>::Read(const json& j, Vector2Int& v) {
    int i[2];
    if (!Ints(j, i, 2)) return false;
    v = Vector2Int(i[0], i[1]);
    return true;
}
bool JsonCodec<Vector3Int>::Read(const json& j, Vector3Int& v) {
    int i[3];
    if (!Ints(j, i, 3)) return false;
    v = Vector3Int(i[0], i[1], i[2]);
    return true;
}
// Takes exactly four numbers in x, y, z, w order, or an object whose "euler" holds angles.
bool JsonCodec<Quaternion>::Read(const json& j, Quaternion& v) {
    float f[4];
    if (Floats(j, f, 4, 4)) {
        v = Quaternion(f[0], f[1], f[2], f[3]);
        return true;
    }
    if (j.is_object() && j.contains("euler")) {
        Vector3 e;
        if (!JsonCodec<Vector3>::Read(j["euler"], e)) return false;
        v = Quaternion::Euler(e);
        return true;
    }
    return false;
}
bool JsonCodec<Color>::Read(const json& j, Color& v) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // Each pair of hex digits is one channel, and six digits leave alpha at 1. "#FF8000" gives
        // red 255/255 = 1, green 128/255, about 0.502, and blue 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = Hex(s[1 + i * 2]), lo = Hex(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    // Alpha starts at 1 and not at the current value, so leaving it out gives an opaque colour.
    float f[4] = {v.r, v.g, v.b, 1.0f};
    static const char* const k[] = {"r", "g", "b", "a"};
    if (!Floats(j, f, 4, 3) && !Keyed(j, k, f, 4)) return false;
    v = Color(f[0], f[1], f[2], f[3]);
    return true;
}
bool JsonCodec<Rect>::Read(const json& j, Rect& v) {
    float f[4] = {v.x, v.y, v.width, v.height};
    static const char* const k[] = {"x", "y", "width", "height"};
    if (!Floats(j, f, 4, 4) && !Keyed(j, k, f, 4)) return false;
    v = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

}  // namespace Engine
