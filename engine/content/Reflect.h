#pragma once
// The visitors that walk a class's Reflect(v) fields: reading content JSON (JsonFieldReader),
// copying for Instantiate (CopyVisitor, with references into the copied tree remapped), and the
// per-type JSON codecs of engine value types (JsonCodec<T>).
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/core/math/VectorInt.h"

namespace Engine {

class GameObject;
class Transform;

// JSON forms of value types; specialise for more (curves, gradients...).
template <class T>
struct JsonCodec;

template <class T>
concept HasJsonCodec = requires(const nlohmann::json& j, T& v) {
    { JsonCodec<T>::Read(j, v) } -> std::same_as<bool>;
};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
class AssetRef;
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

// What one content file being loaded knows: its name, its local ids, its error count.
struct LoadContext {
    std::string file;
    std::unordered_map<int64_t, Object*> ids;
    int errors = 0;
    // Logs "file: path: message" as an error and counts it.
    void Error(const std::string& path, const std::string& message);
    // Loads (or finds) an asset by content path; logs and answers null when it cannot.
    Object* LoadAsset(const std::string& assetPath, const std::string& jsonPath);
};

// The JSON text of a value for a message, cut short past a line's worth.
std::string ShortJson(const nlohmann::json& j);

// Resolves a loaded object to the type a reference field wants: a game object's transform or
// component, a component's game object.
Object* AdaptReference(Object* found, const TypeInfo& wanted);

class JsonFieldReader;

template <class T>
void ReadJsonValue(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path);

// Reads one object's fields from a JSON object; keys that name no field are reported.
class JsonFieldReader {
public:
    JsonFieldReader(const nlohmann::json& object, LoadContext& ctx, std::string path,
                    std::set<std::string> reserved = {})
        : _object(object), _ctx(ctx), _path(std::move(path)), _reserved(std::move(reserved)) {}

    template <class T>
    void operator()(const char* name, T& field) {
        _known.insert(name);
        // A reserved key ("type" of a component) names something else; a field of that name keeps
        // its default rather than reading the component's type name as its value.
        if (_reserved.count(name)) return;
        auto it = _object.find(name);
        if (it == _object.end()) return;
        ReadJsonValue(*it, field, _ctx, _path + "/" + name);
    }
    // Logs one error per key that is neither a field nor reserved.
    void ReportUnknownKeys() {
        if (!_object.is_object()) return;
        for (auto it = _object.begin(); it != _object.end(); ++it)
            if (!_known.count(it.key()) && !_reserved.count(it.key()))
                _ctx.Error(_path + "/" + it.key(), "no field named \"" + it.key() + "\"");
    }
    LoadContext& context() { return _ctx; }

private:
    const nlohmann::json& _object;
    LoadContext& _ctx;
    std::string _path;
    std::set<std::string> _reserved;
    std::set<std::string> _known;
};

template <class T>
concept HasReflectFor = requires(T& t, JsonFieldReader& r) { t.Reflect(r); };

// Converts a JSON number to an arithmetic field type when it is finite and fits; otherwise leaves
// out alone and says why. A fraction written for an integer field is truncated, as before.
template <class T>
bool JsonNumberTo(const nlohmann::json& j, T& out, std::string* why) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    auto refuse = [&](const std::string& reason) {
        if (why) *why = j.dump() + " " + reason;
        return false;
    };
    if (!j.is_number()) return refuse("is not a number");
    if constexpr (std::is_floating_point_v<T>) {
        const double d = j.get<double>();
        if (!std::isfinite(d)) return refuse("is not a finite number");
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return refuse("is out of range for this field");
        out = static_cast<T>(d);
        return true;
    } else {
        using Limits = std::numeric_limits<T>;
        auto range = [&] {
            return refuse("is out of range for this field (" + std::to_string(Limits::min()) + " to " +
                          std::to_string(Limits::max()) + ")");
        };
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(Limits::max())) return range();
            out = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<int64_t>(Limits::min()) || v > static_cast<int64_t>(Limits::max())) return range();
            } else {
                if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max())) return range();
            }
            out = static_cast<T>(v);
            return true;
        }
        const double d = std::trunc(j.get<double>());
        if (!std::isfinite(d)) return refuse("is not a finite number");
        // Both bounds are powers of two, exact in a double: [-2^digits, 2^digits) for signed types.
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = std::is_signed_v<T> ? -upper : 0.0;
        if (d < lower || d >= upper) return range();
        out = static_cast<T>(d);
        return true;
    }
}

template <class T>
void ReadJsonValue(const nlohmann::json& j, T& out, LoadContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number_integer())
            out = j.get<int64_t>() != 0;
        else
            ctx.Error(path, "expected true or false");
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        std::string why;
        if (!j.is_number_integer())
            ctx.Error(path, "expected an integer (enumeration value)");
        else if (!JsonNumberTo(j, raw, &why))
            ctx.Error(path, why);
        else
            out = static_cast<T>(raw);
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::string why;
        if (!j.is_number())
            ctx.Error(path, "expected a number");
        else if (!JsonNumberTo(j, out, &why))
            ctx.Error(path, why);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            out = j.get<std::string>();
        else if (j.is_null())
            out.clear();
        else
            ctx.Error(path, "expected a text");
    } else if constexpr (IsStdVector<T>::value) {
        if (!j.is_array()) {
            if (!j.is_null()) ctx.Error(path, "expected a list");
            return;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // A list of flags packs its elements; each is read through a plain bool.
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool flag = false;
                ReadJsonValue(j[i], flag, ctx, path + "/" + std::to_string(i));
                out[i] = flag;
            } else {
                ReadJsonValue(j[i], out[i], ctx, path + "/" + std::to_string(i));
            }
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(out.raw())>;
        out = nullptr;
        Object* found = nullptr;
        if (j.is_null()) return;
        if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer()) {
            auto it = ctx.ids.find(j["ref"].get<int64_t>());
            if (it == ctx.ids.end()) {
                ctx.Error(path, "no object with id " + std::to_string(j["ref"].get<int64_t>()) + " in this file");
                return;
            }
            found = it->second;
        } else if (j.is_string()) {
            found = ctx.LoadAsset(j.get<std::string>(), path);
            if (!found) return;
        } else {
            ctx.Error(path, "expected a reference ({\"ref\": id}, an asset path or null)");
            return;
        }
        Target* typed = nullptr;
        if constexpr (std::is_base_of_v<Object, Target>) {
            found = AdaptReference(found, Target::StaticType());
            typed = found ? dynamic_cast<Target*>(found) : nullptr;
        } else {
            typed = dynamic_cast<Target*>(found);
        }
        if (!typed) {
            ctx.Error(path, "the referenced object has the wrong type");
            return;
        }
        out = Ref<Target>(typed);
    } else if constexpr (IsAssetRef<T>::value) {
        if (j.is_string())
            out = T(j.get<std::string>());
        else if (!j.is_null())
            ctx.Error(path, "expected an asset path");
    } else if constexpr (HasJsonCodec<T>) {
        if (!JsonCodec<T>::Read(j, out)) ctx.Error(path, "malformed value " + ShortJson(j));
    } else if constexpr (HasReflectFor<T>) {
        if (!j.is_object()) {
            ctx.Error(path, "expected an object");
            return;
        }
        JsonFieldReader sub(j, ctx, path);
        out.Reflect(sub);
        sub.ReportUnknownKeys();
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this field type");
    }
}

// Instantiate's bookkeeping: which source object became which copy.
struct CloneContext {
    std::unordered_map<const Object*, Object*> map;
};

class RemapVisitor;

template <class T>
void RemapReferences(T& value, CloneContext& ctx);

class RemapVisitor {
public:
    explicit RemapVisitor(CloneContext& ctx) : _ctx(ctx) {}
    template <class T>
    void operator()(const char*, T& field) {
        RemapReferences(field, _ctx);
    }

private:
    CloneContext& _ctx;
};

template <class T>
void RemapReferences(T& value, CloneContext& ctx) {
    if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.raw())>;
        if (!value.raw()) return;
        const Object* key = detail::AsObject(value.raw());
        auto it = ctx.map.find(key);
        if (it != ctx.map.end()) value = Ref<Target>(dynamic_cast<Target*>(it->second));
    } else if constexpr (IsStdVector<T>::value) {
        if constexpr (!std::is_arithmetic_v<typename T::value_type> && !std::is_same_v<typename T::value_type, bool>)
            for (auto& e : value) RemapReferences(e, ctx);
    } else if constexpr (requires(T& t, RemapVisitor& v) { t.Reflect(v); }) {
        if constexpr (!std::is_base_of_v<Object, T>) {
            RemapVisitor v(ctx);
            value.Reflect(v);
        }
    }
}

// Copies each reflected field of an object from its source, whose fields sit at the same offsets
// (both are the same most-derived type), then points references into the copied tree.
class CopyVisitor {
public:
    CopyVisitor(std::ptrdiff_t sourceOffset, CloneContext& ctx) : _offset(sourceOffset), _ctx(ctx) {}
    template <class T>
    void operator()(const char*, T& field) {
        const T& source = *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&field) + _offset);
        field = source;
        RemapReferences(field, _ctx);
    }

private:
    std::ptrdiff_t _offset;
    CloneContext& _ctx;
};

template <>
struct JsonCodec<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& v);
};
template <>
struct JsonCodec<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& v);
};
template <>
struct JsonCodec<Vector4> {
    static bool Read(const nlohmann::json& j, Vector4& v);
};
template <>
struct JsonCodec<Vector2Int> {
    static bool Read(const nlohmann::json& j, Vector2Int& v);
};
template <>
struct JsonCodec<Vector3Int> {
    static bool Read(const nlohmann::json& j, Vector3Int& v);
};
// [x, y, z, w], or {"euler": [x, y, z]} in degrees.
template <>
struct JsonCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& v);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct JsonCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& v);
};
template <>
struct JsonCodec<Rect> {
    static bool Read(const nlohmann::json& j, Rect& v);
};

}  // namespace Engine
