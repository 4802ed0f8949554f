/*
 * Answers typed questions about one node of a parsed value tree. Each accessor checks the node's
 * kind and primitive type before touching the stored bits, and reports a mismatch as an empty
 * result rather than converting. Child lookups go through At, which yields a shared null node for
 * an empty or out-of-range slot, while names and array lengths come from the node's shape, if it
 * has one.
 */
#include "engine/persist/NrbfValue.h"

namespace Engine::Nrbf {

namespace {

bool IsIntegral(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64: return true;
        default: return false;
    }
}

bool IsUnsigned(PrimitiveType type) {
    return type == PrimitiveType::Byte || type == PrimitiveType::UInt16 || type == PrimitiveType::UInt32 ||
           type == PrimitiveType::UInt64;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
    }
    return "primitive";
}

// The low 62 bits of a DateTime hold its ticks and the top two its kind, so AsTicks masks with
// this and DateTimeKind shifts right by 62.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
// Lengths returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<int32_t> kNoLengths;

}  // namespace

const Value& Value::Null() {
    static const Value null;
    return null;
}

std::optional<bool> Value::AsBool() const {
    if (!IsPrimitive() || _type != PrimitiveType::Boolean) return std::nullopt;
    return _bits.b;
}

std::optional<int64_t> Value::AsInt64() const {
    if (!IsPrimitive() || !IsIntegral(_type)) return std::nullopt;
    // A UInt64 of 2^63 would come out of the signed view as a negative number, so anything above
    // INT64_MAX is refused.
    if (IsUnsigned(_type) && _bits.u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return _bits.i;
}

std::optional<uint64_t> Value::AsUInt64() const {
    if (!IsPrimitive() || !IsIntegral(_type)) return std::nullopt;
    // An Int32 of -1 is refused here; ReadInteger then asks AsInt64 for the number so that it can
    // report it as out of range.
    if (!IsUnsigned(_type) && _bits.i < 0) return std::nullopt;
    return _bits.u;
}

std::optional<double> Value::AsDouble() const {
    if (!IsPrimitive() || (_type != PrimitiveType::Single && _type != PrimitiveType::Double)) return std::nullopt;
    return _bits.d;
}

std::optional<uint32_t> Value::AsChar() const {
    if (!IsPrimitive() || _type != PrimitiveType::Char) return std::nullopt;
    return static_cast<uint32_t>(_bits.u);
}

std::optional<int64_t> Value::AsTicks() const {
    if (!IsPrimitive()) return std::nullopt;
    if (_type == PrimitiveType::TimeSpan) return _bits.i;
    if (_type == PrimitiveType::DateTime) return static_cast<int64_t>(_bits.u & kTicksMask);
    return std::nullopt;
}

// Gives 0 to 3 for a DateTime, and also 0 for anything else, so check the type first if the
// difference matters.
int Value::DateTimeKind() const {
    if (!IsPrimitive() || _type != PrimitiveType::DateTime) return 0;
    return static_cast<int>(_bits.u >> 62);
}

const Value& Value::At(size_t index) const {
    if (index >= _items.size() || !_items[index]) return Null();
    return *_items[index];
}

const std::vector<int32_t>& Value::Lengths() const {
    return IsArray() && _shape ? _shape->lengths : kNoLengths;
}

std::string_view Value::ClassName() const { return _shape ? std::string_view(_shape->className) : std::string_view(); }

std::string_view Value::LibraryName() const {
    return _shape ? std::string_view(_shape->libraryName) : std::string_view();
}

std::string_view Value::MemberName(size_t index) const {
    if (!IsObject() || !_shape || index >= _shape->memberNames.size()) return {};
    return _shape->memberNames[index];
}

// Scans in order and returns the first match. A member that is present but null gives a pointer to
// the shared null node, and only an absent one gives nullptr, which FindField relies on to go on
// to other spellings.
const Value* Value::FindMember(std::string_view name) const {
    if (!IsObject() || !_shape) return nullptr;
    for (size_t i = 0; i < _items.size() && i < _shape->memberNames.size(); ++i)
        if (_shape->memberNames[i] == name) return &At(i);
    return nullptr;
}

// Context::Expected puts this text after "found" in its error messages.
std::string Value::Describe() const {
    switch (_kind) {
        case ValueKind::Null: return "null";
        case ValueKind::Primitive: return PrimitiveName(_type);
        case ValueKind::String: return "String";
        case ValueKind::Array: return "array";
        case ValueKind::Object: return _shape ? _shape->className : std::string("object");
    }
    return "value";
}

}  // namespace Engine::Nrbf
