#pragma once
// The JSON form of plain records, through their Reflect visitor:
//     template <class V> void Reflect(V& v) { Base::Reflect(v); v("speed", speed); v("items", items); }
// Output is compact, keys in the order Reflect visits them; integers and enums are decimal integers,
// floats the shortest text that reads back to the same value, nested records objects and lists
// arrays. Absent values are written as their empty form (an absent text as "", an absent list as
// [], an absent record as an object of its defaults), so everything is present after a read.
// Reading overwrites only the fields whose keys appear: missing keys keep their values, unknown
// keys and values of the wrong kind are skipped. Records with OnBeforeSerialize/OnAfterDeserialize
// have them called before writing and after reading, nested records included.
// Field names handed to the visitor must outlive the call (string literals do).
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/VectorInt.h"

namespace Engine {

namespace RecordJsonDetail {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class E> struct IsOptional<std::optional<E>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class E> struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class E> struct IsUniquePtr<std::unique_ptr<E>> : std::true_type {};
template <class> inline constexpr bool kUnsupported = false;

template <class T>
concept FloatVector = std::same_as<T, Vector2> || std::same_as<T, Vector3>;
template <class T>
concept IntVector = std::same_as<T, Vector2Int> || std::same_as<T, Vector3Int>;

class Writer {
public:
    std::string out;
    // Key of the field being written, for messages.
    std::string_view key;

    // Writes name as a key, after a comma when it is not the first of its object.
    void WriteKey(std::string_view name, bool comma = false);
    void WriteString(std::string_view text);
    void WriteFloat(float value);
    void WriteDouble(double value);
    template <class I>
    void WriteInteger(I value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    }
};

template <class F> void WriteValue(Writer& w, F& value);

struct WriteVisitor {
    Writer& w;
    bool first = true;
    template <class F>
    void operator()(std::string_view name, F& field) {
        w.WriteKey(name, !first);
        first = false;
        w.key = name;
        WriteValue(w, field);
    }
};

template <class T>
concept Record = requires(T& t, WriteVisitor& v) { t.Reflect(v); };

template <class R>
void WriteRecord(Writer& w, R& record) {
    if constexpr (requires { record.OnBeforeSerialize(); }) record.OnBeforeSerialize();
    w.out += '{';
    WriteVisitor visitor{w};
    record.Reflect(visitor);
    w.out += '}';
}

template <class E>
void WriteDefault(Writer& w) {
    E empty{};
    WriteValue(w, empty);
}

template <class F>
void WriteValue(Writer& w, F& value) {
    using T = std::remove_cv_t<F>;
    if constexpr (std::is_same_v<T, bool>) {
        if (value) w.out.append("true", 4);
        else w.out.append("false", 5);
    } else if constexpr (std::is_enum_v<T>) {
        w.WriteInteger(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        w.WriteInteger(value);
    } else if constexpr (std::is_same_v<T, float>) {
        w.WriteFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.WriteString(value);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        w.out += '[';
        bool first = true;
        for (auto&& element : value) {
            if (!first) w.out += ',';
            first = false;
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = element;
                WriteValue(w, b);
            } else {
                WriteValue(w, element);
            }
        }
        w.out += ']';
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        if (value) WriteValue(w, *value);
        else WriteDefault<std::remove_cv_t<std::remove_reference_t<decltype(*value)>>>(w);
    } else if constexpr (FloatVector<T> || IntVector<T>) {
        w.out += "{\"x\":";
        WriteValue(w, value.x);
        w.out += ",\"y\":";
        WriteValue(w, value.y);
        if constexpr (requires { value.z; }) {
            w.out += ",\"z\":";
            WriteValue(w, value.z);
        }
        w.out += '}';
    } else if constexpr (Record<T>) {
        WriteRecord(w, value);
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form");
    }
}

enum class Token { Object, Array, String, Number, True, False, Null, Invalid };

class Reader;
using ReadFunction = void (*)(Reader&, void*);

struct FieldEntry {
    std::string_view name;
    void* field;
    ReadFunction read;
};

class Reader {
public:
    explicit Reader(std::string_view text);

    // Throws FormatException with the byte offset.
    [[noreturn]] void Fail(std::string_view what) const;
    void SkipSpace();
    Token Peek();
    void Expect(char c);
    bool TryConsume(char c);
    // The next value is a string: decodes it.
    void ReadString(std::string& out);
    // The next value is an object key: its decoded text, valid until the next key is read.
    std::string_view ReadKey();
    // The next value is a number: its validated text.
    std::string_view ReadNumber();
    bool ReadBoolean();
    void ReadNull();
    // Skips one whole value, checking that it is well formed.
    void SkipValue();
    bool AtEnd();

    // Depth guard against deeply nested input.
    void Enter();
    void Leave() { --_depth; }
    // Counts one more list element of the whole text; fails past the bound, before a file of
    // empty elements can cost memory many times its size.
    void CountElement() {
        if (++_elements > kMaxElements) FailElements();
    }
    static constexpr size_t kMaxElements = 1'000'000;
    // Field tables of the records being read, one per nesting level, reused between records.
    std::vector<FieldEntry>& FieldsAtLevel(size_t level);
    size_t recordLevel = 0;

private:
    void DecodeString(std::string& out);
    [[noreturn]] void FailElements() const;
    const char* _begin;
    const char* _p;
    const char* _end;
    int _depth = 0;
    size_t _elements = 0;
    std::string _keyBuffer;
    std::deque<std::vector<FieldEntry>> _fieldPool;
};

template <class F> void ReadValue(Reader& r, F& value);

// Reads a vector as the record {"x":..,"y":..,"z":..}.
template <class T>
struct VectorAxes {
    T& v;
    template <class V>
    void Reflect(V& visitor) {
        visitor("x", v.x);
        visitor("y", v.y);
        if constexpr (requires { v.z; }) visitor("z", v.z);
    }
};

template <class F>
void ReadInto(Reader& r, void* field) {
    ReadValue(r, *static_cast<F*>(field));
}

struct CollectVisitor {
    std::vector<FieldEntry>& fields;
    template <class F>
    void operator()(std::string_view name, F& field) {
        fields.push_back(FieldEntry{name, const_cast<void*>(static_cast<const void*>(&field)),
                                    &ReadInto<std::remove_cv_t<F>>});
    }
};

template <class R>
void ReadRecord(Reader& r, R& record) {
    std::vector<FieldEntry>& fields = r.FieldsAtLevel(r.recordLevel);
    fields.clear();
    CollectVisitor collect{fields};
    record.Reflect(collect);
    ++r.recordLevel;
    r.Enter();
    r.Expect('{');
    if (!r.TryConsume('}')) {
        size_t next = 0;
        for (;;) {
            if (r.Peek() != Token::String) r.Fail("expected a key");
            std::string_view key = r.ReadKey();
            r.Expect(':');
            // Keys usually come in declaration order, so try the next field first.
            size_t found = fields.size();
            if (next < fields.size() && fields[next].name == key) {
                found = next;
            } else {
                for (size_t i = 0; i < fields.size(); ++i)
                    if (fields[i].name == key) {
                        found = i;
                        break;
                    }
            }
            if (found < fields.size()) {
                fields[found].read(r, fields[found].field);
                next = found + 1;
            } else {
                r.SkipValue();
            }
            if (r.TryConsume(',')) continue;
            r.Expect('}');
            break;
        }
    }
    r.Leave();
    --r.recordLevel;
    if constexpr (requires { record.OnAfterDeserialize(); }) record.OnAfterDeserialize();
}

template <class I>
bool ParseInteger(std::string_view text, I& value) {
    I parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
        value = parsed;
        return true;
    }
    // 1.0 or 1e3 written for an integer field: accept when it is in range.
    double d = 0;
    auto asDouble = std::from_chars(text.data(), text.data() + text.size(), d);
    if (asDouble.ec != std::errc() || !std::isfinite(d)) return false;
    const double upper = std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double lower = std::is_signed_v<I> ? -upper : 0.0;
    d = std::trunc(d);
    if (d < lower || d >= upper) return false;
    value = static_cast<I>(d);
    return true;
}

template <class F>
void ReadValue(Reader& r, F& value) {
    using T = std::remove_cv_t<F>;
    const Token token = r.Peek();
    if constexpr (std::is_same_v<T, bool>) {
        if (token == Token::True || token == Token::False) value = r.ReadBoolean();
        else r.SkipValue();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (token == Token::Number && ParseInteger(r.ReadNumber(), raw)) value = static_cast<T>(raw);
        else if (token != Token::Number) r.SkipValue();
    } else if constexpr (std::is_integral_v<T>) {
        if (token == Token::Number) ParseInteger(r.ReadNumber(), value);
        else r.SkipValue();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (token == Token::Number) {
            std::string_view text = r.ReadNumber();
            T parsed{};
            auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
            if (result.ec == std::errc()) value = parsed;
        } else {
            r.SkipValue();
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (token == Token::String) r.ReadString(value);
        else if (token == Token::Null) r.ReadNull(), value.clear();
        else r.SkipValue();
    } else if constexpr (IsVector<T>::value) {
        if (token == Token::Null) {
            r.ReadNull();
            value.clear();
        } else if (token == Token::Array) {
            value.clear();
            r.Enter();
            r.Expect('[');
            if (!r.TryConsume(']')) {
                do {
                    r.CountElement();
                    typename T::value_type element{};
                    ReadValue(r, element);
                    value.push_back(std::move(element));
                } while (r.TryConsume(','));
                r.Expect(']');
            }
            r.Leave();
        } else {
            r.SkipValue();
        }
    } else if constexpr (IsStdArray<T>::value) {
        if (token == Token::Array) {
            r.Enter();
            r.Expect('[');
            if (!r.TryConsume(']')) {
                size_t index = 0;
                do {
                    if (index < value.size()) ReadValue(r, value[index]);
                    else r.SkipValue();
                    ++index;
                } while (r.TryConsume(','));
                r.Expect(']');
            }
            r.Leave();
        } else {
            r.SkipValue();
        }
    } else if constexpr (IsOptional<T>::value) {
        if (!value) value.emplace();
        ReadValue(r, *value);
    } else if constexpr (IsSharedPtr<T>::value || IsUniquePtr<T>::value) {
        using E = typename T::element_type;
        // A read always makes new objects, so nothing read is shared with what was there before.
        if constexpr (IsSharedPtr<T>::value) value = std::make_shared<E>();
        else value = std::make_unique<E>();
        ReadValue(r, *value);
    } else if constexpr (FloatVector<T> || IntVector<T>) {
        if (token == Token::Object) {
            VectorAxes<T> axes{value};
            ReadRecord(r, axes);
        } else {
            r.SkipValue();
        }
    } else if constexpr (Record<T>) {
        if (token == Token::Object) ReadRecord(r, value);
        else r.SkipValue();
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form");
    }
}

}  // namespace RecordJsonDetail

class RecordJson {
public:
    // Runs the record's OnBeforeSerialize hooks. A non-finite float is written as 0 and logged,
    // since it has no JSON form and would make the whole text unreadable.
    template <class T>
    static std::string ToJson(T& record) {
        RecordJsonDetail::Writer writer;
        // Records are written again and again at much the same size (a save after every change):
        // starting at the last size spares the copies of growing a large text step by step.
        thread_local size_t lastSize = 4096;
        writer.out.reserve(lastSize + lastSize / 8);
        RecordJsonDetail::WriteRecord(writer, record);
        lastSize = std::max<size_t>(4096, writer.out.size());
        return std::move(writer.out);
    }

    // More list elements than this in one text (all lists together, at every depth) make it
    // unreadable: far above any real record, and what keeps a small hostile file from expanding
    // into gigabytes of empty elements.
    static constexpr size_t MaxListElements = RecordJsonDetail::Reader::kMaxElements;

    // Fills record from json (a UTF-8 byte-order mark is skipped). Throws FormatException when the
    // text is not one well-formed JSON object or holds more than MaxListElements list elements;
    // fields read before the fault keep their new values.
    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& record) {
        RecordJsonDetail::Reader reader(json);
        if (reader.Peek() != RecordJsonDetail::Token::Object) reader.Fail("expected a JSON object");
        RecordJsonDetail::ReadRecord(reader, record);
        if (!reader.AtEnd()) reader.Fail("unexpected data after the JSON object");
    }
};

}  // namespace Engine
