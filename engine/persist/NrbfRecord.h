#pragma once
// Fills one of the game's plain records (a struct with Reflect) from a class instance of a legacy
// save. Fields are matched by name; the old serialiser's spellings of auto-properties
// ("<name>k__BackingField") and of private fields of a base class ("SaveData+name") are accepted.
// Missing members keep the field's default, and so does a null member (the old saves wrote null
// where the JSON saves write an empty list or text). A value of the wrong kind fails the whole read
// instead of being guessed at; the record may then be partly filled and should be discarded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/persist/NrbfValue.h"

namespace Engine::Nrbf {

struct ReadOptions {
    // When not empty, the value must be an instance of exactly this class ("Zephyn.GameProgressSave").
    std::string_view className;
    // Whether OnAfterDeserialize runs on every record that has it, once its fields are read.
    bool runAfterDeserialize = true;
};

// A class's own name: what follows the last '.' (namespace) or '+' (enclosing class), without
// generic arguments. "Zephyn.Recorder+RecorderJamSave" gives "RecorderJamSave".
inline std::string_view OwnClassName(std::string_view className) {
    className = className.substr(0, className.find('['));
    const size_t cut = className.find_last_of(".+");
    return cut == std::string_view::npos ? className : className.substr(cut + 1);
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOwningPointer : std::false_type {};
template <class T, class D>
struct IsOwningPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
inline constexpr bool kUnsupported = false;

struct ProbeVisitor {
    template <class F>
    void operator()(std::string_view, F&) {}
};
template <class T>
concept Reflectable = std::is_class_v<T> && requires(T& t, ProbeVisitor& v) { t.Reflect(v); };
template <class T>
concept HasAfterDeserialize = requires(T& t) { t.OnAfterDeserialize(); };

struct Context {
    const ReadOptions& options;
    std::string message;
    std::string where;

    bool Fail(std::string text) {
        message = std::move(text);
        return false;
    }
    bool Expected(const char* what, const Value& found) {
        return Fail(std::string("expected ") + what + ", found " + found.Describe());
    }
    // Builds the path to the fault on the way out: "puzzleSolutions[2].puzzleScore".
    void Prefix(std::string_view segment) {
        if (where.empty()) where = std::string(segment);
        else if (where.front() == '[') where = std::string(segment) + where;
        else where = std::string(segment) + "." + where;
    }
};

inline bool EndsWithMember(std::string_view member, std::string_view name) {
    return member.size() > name.size() && member.substr(member.size() - name.size()) == name &&
           member[member.size() - name.size() - 1] == '+';
}

inline const Value* FindField(const Value& object, std::string_view name) {
    if (const Value* exact = object.FindMember(name)) return exact;
    // Appended piece by piece: GCC 12 misreads literal-plus-string chains at -O3 (-Wrestrict).
    std::string backing(1, '<');
    backing.append(name);
    backing.append(">k__BackingField");
    if (const Value* property = object.FindMember(backing)) return property;
    for (size_t i = 0; i < object.MemberCount(); ++i) {
        std::string_view member = object.MemberName(i);
        if (EndsWithMember(member, name) || EndsWithMember(member, backing)) return &object.MemberValue(i);
    }
    return nullptr;
}

// An enumeration value, which the old serialiser wrote as an instance with one member "value__".
inline const Value* EnumPayload(const Value& value) {
    if (!value.IsObject() || value.MemberCount() != 1 || value.MemberName(0) != "value__") return nullptr;
    return &value.MemberValue(0);
}

// The elements of an array, or the first _size items of a serialised generic list.
inline bool Sequence(const Value& value, const Value*& items, size_t& count, Context& ctx) {
    if (value.IsArray()) {
        if (value.Lengths().size() > 1) return ctx.Fail("expected a one-dimensional array, found a grid");
        items = &value;
        count = value.Count();
        return true;
    }
    if (value.IsObject() && value.ClassName().starts_with("System.Collections.Generic.List`1")) {
        const Value* size = value.FindMember("_size");
        const Value* list = value.FindMember("_items");
        std::optional<int64_t> n = size ? size->AsInt64() : std::nullopt;
        if (!n || *n < 0) return ctx.Fail("a list without a valid _size");
        if (!list || list->IsNull()) {
            if (*n != 0) return ctx.Fail("a list of " + std::to_string(*n) + " items without _items");
            items = &Value::Null();
            count = 0;
            return true;
        }
        if (!list->IsArray() || list->Lengths().size() > 1 || static_cast<uint64_t>(*n) > list->Count())
            return ctx.Fail("a list whose _size exceeds its _items");
        items = list;
        count = static_cast<size_t>(*n);
        return true;
    }
    return ctx.Expected("an array or a list", value);
}

template <class T>
bool ReadInto(const Value& value, T& out, Context& ctx);

template <class T>
struct FieldReader {
    const Value& object;
    Context& ctx;
    bool ok = true;

    template <class F>
    void operator()(std::string_view name, F& field) {
        if (!ok) return;
        const Value* member = FindField(object, name);
        if (!member) return;
        if (!ReadInto(*member, field, ctx)) {
            ctx.Prefix(name);
            ok = false;
        }
    }
};

template <class T>
bool ReadFields(const Value& value, T& record, Context& ctx) {
    if (!value.IsObject()) return ctx.Expected("a class instance", value);
    FieldReader<T> reader{value, ctx};
    record.Reflect(reader);
    if (!reader.ok) return false;
    if constexpr (HasAfterDeserialize<T>)
        if (ctx.options.runAfterDeserialize) record.OnAfterDeserialize();
    return true;
}

template <class I>
bool ReadInteger(const Value& value, I& out, Context& ctx) {
    const Value* source = &value;
    if (const Value* payload = EnumPayload(value)) source = payload;
    if constexpr (std::is_signed_v<I>) {
        std::optional<int64_t> n = source->AsInt64();
        // Ticks of a DateTime or TimeSpan only go into 64-bit fields.
        if (!n && sizeof(I) == sizeof(int64_t)) n = source->AsTicks();
        if (!n) return ctx.Expected("an integer", *source);
        if (*n < std::numeric_limits<I>::min() || *n > std::numeric_limits<I>::max())
            return ctx.Fail(std::to_string(*n) + " is out of range");
        out = static_cast<I>(*n);
    } else {
        std::optional<uint64_t> n = source->AsUInt64();
        if (!n) {
            if (source->AsInt64()) return ctx.Fail(std::to_string(*source->AsInt64()) + " is out of range");
            return ctx.Expected("an integer", *source);
        }
        if (*n > std::numeric_limits<I>::max()) return ctx.Fail(std::to_string(*n) + " is out of range");
        out = static_cast<I>(*n);
    }
    return true;
}

template <class E>
bool ReadElements(const Value& items, size_t count, std::vector<E>& out, Context& ctx) {
    std::vector<E> result;
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        E element{};
        if (!ReadInto(items.At(i), element, ctx)) {
            std::string index(1, '[');
            index.append(std::to_string(i));
            index.push_back(']');
            ctx.Prefix(index);
            return false;
        }
        result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
}

template <class T>
bool ReadInto(const Value& value, T& out, Context& ctx) {
    if constexpr (IsOptional<T>::value || IsOwningPointer<T>::value) {
        using E = std::remove_cvref_t<decltype(*out)>;
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        E element{};
        if (!ReadInto(value, element, ctx)) return false;
        if constexpr (IsOptional<T>::value) out = std::move(element);
        else out.reset(new E(std::move(element)));
        return true;
    } else {
        if (value.IsNull()) return true;
        if constexpr (std::is_same_v<T, bool>) {
            std::optional<bool> b = value.AsBool();
            if (!b) return ctx.Expected("a Boolean", value);
            out = *b;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> n{};
            if (!ReadInteger(value, n, ctx)) return false;
            out = static_cast<T>(n);
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(value, out, ctx);
        } else if constexpr (std::is_floating_point_v<T>) {
            std::optional<double> d = value.AsDouble();
            if (!d) return ctx.Expected("a Single or Double", value);
            out = static_cast<T>(*d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.IsString()) return ctx.Expected("a String", value);
            out = value.Text();
        } else if constexpr (IsVector<T>::value) {
            const Value* items = nullptr;
            size_t count = 0;
            if (!Sequence(value, items, count, ctx)) return false;
            return ReadElements(*items, count, out, ctx);
        } else if constexpr (IsStdArray<T>::value) {
            const Value* items = nullptr;
            size_t count = 0;
            if (!Sequence(value, items, count, ctx)) return false;
            if (count != out.size())
                return ctx.Fail("expected " + std::to_string(out.size()) + " elements, found " + std::to_string(count));
            T result{};
            for (size_t i = 0; i < count; ++i) {
                if (!ReadInto(items->At(i), result[i], ctx)) {
                    std::string index(1, '[');
            index.append(std::to_string(i));
            index.push_back(']');
            ctx.Prefix(index);
                    return false;
                }
            }
            out = std::move(result);
        } else if constexpr (Reflectable<T>) {
            return ReadFields(value, out, ctx);
        } else {
            static_assert(kUnsupported<T>, "this field type cannot be read from a legacy save");
        }
        return true;
    }
}

}  // namespace detail

// Reads classValue into record. On failure answers false and, when error is given, the path
// to the offending member and what was wrong with it.
template <class T>
bool ReadRecord(const Value& classValue, T& record, const ReadOptions& options, std::string* error = nullptr) {
    static_assert(detail::Reflectable<T>, "ReadRecord needs a record with a Reflect member template");
    detail::Context ctx{options, {}, {}};
    bool ok = true;
    if (!options.className.empty() && !classValue.IsClass(options.className))
        ok = ctx.Fail("expected an instance of " + std::string(options.className) + ", found " + classValue.Describe());
    else ok = detail::ReadFields(classValue, record, ctx);
    if (!ok && error) *error = ctx.where.empty() ? ctx.message : ctx.where + ": " + ctx.message;
    return ok;
}

template <class T>
bool ReadRecord(const Value& classValue, T& record, std::string* error = nullptr) {
    return ReadRecord(classValue, record, ReadOptions{}, error);
}

}  // namespace Engine::Nrbf
