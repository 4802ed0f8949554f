#pragma once
// The read-only value tree of a legacy binary save: what the old runtime's object serialiser wrote,
// with its references resolved. Nothing here knows the game's types; NrbfRecord.h maps a class
// instance onto a record with Reflect.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

// Primitive kinds with the codes the format gives them.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class ValueKind : uint8_t { Null, Primitive, String, Array, Object };

// Class name, library and member names, shared by every instance written with the same metadata.
// Arrays keep their dimensions here too.
struct Shape {
    std::string className;
    std::string libraryName;
    std::vector<std::string> memberNames;
    std::vector<int32_t> lengths;
};

class Value {
public:
    ValueKind Kind() const { return _kind; }
    bool IsNull() const { return _kind == ValueKind::Null; }
    bool IsPrimitive() const { return _kind == ValueKind::Primitive; }
    bool IsString() const { return _kind == ValueKind::String; }
    bool IsArray() const { return _kind == ValueKind::Array; }
    bool IsObject() const { return _kind == ValueKind::Object; }

    // Only meaningful for primitives.
    PrimitiveType Type() const { return _type; }
    std::optional<bool> AsBool() const;
    // Any integral primitive (not Boolean, Char, DateTime or TimeSpan) whose value fits.
    std::optional<int64_t> AsInt64() const;
    std::optional<uint64_t> AsUInt64() const;
    // Single or Double.
    std::optional<double> AsDouble() const;
    // The UTF-16 code unit of a Char (characters beyond the basic plane give their code point).
    std::optional<uint32_t> AsChar() const;
    // DateTime (without its kind bits) or TimeSpan, in 100 ns ticks.
    std::optional<int64_t> AsTicks() const;
    // 0 unspecified, 1 UTC, 2 local; only for DateTime.
    int DateTimeKind() const;
    // The text of a String, or the text form of a Decimal; empty otherwise.
    const std::string& Text() const { return _text; }

    // Arrays: elements in storage order (row-major for multi-dimensional arrays).
    // Objects: member values in member order.
    size_t Count() const { return _items.size(); }
    // A null value when index is out of range.
    const Value& At(size_t index) const;
    const std::vector<int32_t>& Lengths() const;

    // Objects (arrays answer their element type name, when the stream gave one).
    std::string_view ClassName() const;
    std::string_view LibraryName() const;
    bool IsClass(std::string_view fullName) const { return IsObject() && ClassName() == fullName; }
    size_t MemberCount() const { return IsObject() ? _items.size() : 0; }
    std::string_view MemberName(size_t index) const;
    const Value& MemberValue(size_t index) const { return At(index); }
    // The first member with exactly that name; null pointer when there is none.
    const Value* FindMember(std::string_view name) const;

    // The shared null value.
    static const Value& Null();
    // A short description for error texts ("Int32", "String", "Zephyn.Foo", "array").
    std::string Describe() const;

private:
    friend class Builder;

    ValueKind _kind = ValueKind::Null;
    PrimitiveType _type = PrimitiveType::Boolean;
    union {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
    } _bits{};
    std::string _text;
    std::vector<const Value*> _items;
    const Shape* _shape = nullptr;
};

// One parsed save: owns every value; moving it keeps references into it valid.
class Document {
public:
    Document() = default;
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The object named by the stream header.
    const Value& Root() const { return _root ? *_root : Value::Null(); }
    // Objects with an id in the stream (class instances, arrays, strings).
    size_t ObjectCount() const { return _objectCount; }

private:
    friend class Builder;

    std::deque<Value> _values;
    std::deque<Shape> _shapes;
    const Value* _root = nullptr;
    size_t _objectCount = 0;
};

}  // namespace Engine::Nrbf
