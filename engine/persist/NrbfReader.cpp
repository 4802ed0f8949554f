/*
 * Parses a .NET binary-formatter stream into a Document of plain values, without creating the
 * objects it describes. Builder reads the records in order: values, shapes and ids are stored as
 * they come, while references are only noted as fixups. After the end record, Resolve fills in the
 * noted references, and Walk checks what hangs below the root for cycles, depth and expanded size.
 * A refused stream throws ParseError from wherever the reading stands, and Parse turns that into
 * an empty result and a message.
 */
#include "engine/persist/NrbfReader.h"

#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace Engine::Nrbf {

namespace {

// The byte that starts each record. The two method records are listed only so that RefuseRecord
// can name them in its message.
enum RecordType : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// How a member or array element is stored. Only Primitive values lie bare in the stream; the
// others come as records read by ReadSlot. The range checks use PrimitiveArray as the highest
// code, so it has to stay the last one.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct ParseError {
    std::string message;
};

struct ClassMeta {
    const Shape* shape = nullptr;
    // Empty for the untyped class records: every member is then a record of its own.
    std::vector<BinaryType> types;
    // Runs parallel to types; an entry matters only where types holds Primitive.
    std::vector<PrimitiveType> primitives;
};

// What a record in a value position stands for.
struct Slot {
    // Direct uses value, Reference uses id, and Nulls uses count.
    enum Kind { Direct, Reference, Nulls } kind = Direct;
    const Value* value = nullptr;
    int32_t id = 0;
    int64_t count = 0;
};

bool IsPrimitiveCode(uint8_t code) {
    // Must admit only codes that ReadPrimitive has a case for; an unlisted type would consume no
    // bytes there and put the rest of the stream out of step.
    return code >= 1 && code <= 16 && code != 4;
}

// Fewest bytes one value of the type takes, to bound declared array lengths by what is left.
size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Char and Decimal vary in size: a Char is one to four UTF-8 bytes, and a Decimal has at
        // least its length byte.
        default: return 1;
    }
}

}  // namespace

// Makes one pass over one stream; _pos only moves forward, save for a rewind in ReadBinaryArray.
// Values and shapes are linked by raw pointers while more are being added, so the document's
// containers must not move their elements when they grow.
class Builder {
public:
    Builder(std::span<const uint8_t> bytes, const Limits& limits) : _bytes(bytes), _limits(limits) {}

    Document Run() {
        ReadHeader();
        for (;;) {
            _recordStart = _pos;
            uint8_t type = U8();
            // A stream that stops without this record fails in U8; bytes after it are not looked
            // at.
            if (type == kMessageEnd) break;
            if (type == kBinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (IsObjectRecord(type)) {
                ReadObjectRecord(type, 1);
                continue;
            }
            RefuseRecord(type, "at the top level");
        }
        Resolve();
        // The document is moved out, so a Builder can run only once.
        return std::move(_doc);
    }

private:
    // The offset is where the most recently begun record starts, which can be a nested one, not
    // the exact byte that failed.
    [[noreturn]] void Fail(const std::string& message) const {
        throw ParseError{"offset " + std::to_string(_recordStart) + ": " + message};
    }

    [[noreturn]] void RefuseRecord(uint8_t type, const char* where) const {
        if (type == kMethodCall || type == kMethodReturn)
            Fail("remote method call records are not save data");
        if (type == kHeader) Fail("a second stream header");
        Fail("record type " + std::to_string(type) + " is not allowed " + where);
    }

    size_t Remaining() const { return _bytes.size() - _pos; }

    // count is 64 bits wide and is compared with what is left, not added to _pos, so a huge length
    // cannot wrap.
    void Need(uint64_t count, const char* what) const {
        if (count > Remaining())
            Fail(std::string(what) + " needs " + std::to_string(count) + " bytes but only " +
                 std::to_string(Remaining()) + " are left");
    }

    uint8_t U8() {
        Need(1, "the stream");
        return _bytes[_pos++];
    }

    template <class T>
    T Fixed(const char* what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, _bytes.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return value;
    }

    int32_t I32(const char* what = "an integer") { return Fixed<int32_t>(what); }

    int32_t Count(const char* what) {
        int32_t count = I32(what);
        if (count < 0) Fail(std::string(what) + " is negative (" + std::to_string(count) + ")");
        return count;
    }

    std::string Text(const char* what) {
        // Length in 7-bit groups, low group first, at most five bytes for a 31-bit length.
        uint32_t length = 0;
        // Example: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            uint8_t byte = U8();
            // Four groups hold 28 bits, which leaves 3 for the fifth byte. The test also refuses a
            // continuation bit there, so the loop ends by this byte.
            if (shift == 28 && byte > 0x07)
                Fail(std::string("the length of ") + what + " is not a valid 31-bit length");
            length |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return text;
    }

    PrimitiveType PrimitiveCode() {
        uint8_t code = U8();
        if (!IsPrimitiveCode(code)) Fail("unknown primitive type " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    Value& NewValue(ValueKind kind) {
        Value& value = _doc._values.emplace_back();
        value._kind = kind;
        return value;
    }

    void Register(int32_t id, Value& value) {
        // Counts class objects, arrays and strings, but not primitives; each of those fills a slot
        // and is bounded by ReserveSlots.
        if (++_doc._objectCount > _limits.maxObjects)
            Fail("more than " + std::to_string(_limits.maxObjects) + " objects");
        if (!_objects.emplace(id, &value).second) Fail("object id " + std::to_string(id) + " is used twice");
    }

    void ReserveSlots(uint64_t count, Value& owner) {
        // The first test keeps the sum from wrapping on a huge count. The budget covers the whole
        // stream, because a five-byte null record can stand for a great many elements, so the
        // bytes left say little about an honest length.
        if (count > _limits.maxValues || _slots + count > _limits.maxValues)
            Fail("more than " + std::to_string(_limits.maxValues) + " values");
        _slots += count;
        // Each slot starts at the shared null value, so null runs need no writing and a reference
        // slot is readable before Resolve fills it.
        owner._items.assign(static_cast<size_t>(count), &Value::Null());
    }

    void ReadHeader() {
        _recordStart = _pos;
        if (Remaining() == 0) Fail("an empty stream has no header record");
        if (U8() != kHeader) Fail("not a serialised object stream (no header record)");
        _rootId = I32("the root id");
        I32("the header id");
        int32_t major = I32("the format version");
        int32_t minor = I32("the format version");
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void ReadLibrary() {
        int32_t id = I32("a library id");
        std::string name = Text("a library name");
        if (!_libraries.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " is used twice");
    }

    // Looked up at once, unlike object references, so a library has to be declared before the
    // class record that names it.
    const std::string& Library(int32_t id) const {
        auto found = _libraries.find(id);
        if (found == _libraries.end()) Fail("library id " + std::to_string(id) + " was not declared");
        return found->second;
    }

    static bool IsObjectRecord(uint8_t type) {
        switch (type) {
            case kClassWithId:
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
            case kBinaryObjectString:
            case kBinaryArray:
            case kArraySinglePrimitive:
            case kArraySingleObject:
            case kArraySingleString: return true;
            default: return false;
        }
    }

    // Bounds the recursion through ReadObjectRecord, ReadMembers and ReadSlot, and with it the
    // call stack, while the stream is still being read.
    void CheckDepth(int depth) const {
        if (depth > _limits.maxDepth)
            Fail("records nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
    }

    const Value* ReadObjectRecord(uint8_t type, int depth) {
        CheckDepth(depth);
        switch (type) {
            case kClassWithId: return ReadClassWithId(depth);
            case kSystemClassWithMembers: return ReadClass(depth, false, false);
            case kClassWithMembers: return ReadClass(depth, false, true);
            case kSystemClassWithMembersAndTypes: return ReadClass(depth, true, false);
            case kClassWithMembersAndTypes: return ReadClass(depth, true, true);
            case kBinaryObjectString: {
                int32_t id = I32("an object id");
                Value& value = NewValue(ValueKind::String);
                value._text = Text("a string");
                Register(id, value);
                return &value;
            }
            case kBinaryArray: return ReadBinaryArray(depth);
            case kArraySinglePrimitive: return ReadPrimitiveArray();
            case kArraySingleObject:
            case kArraySingleString: {
                int32_t id = I32("an object id");
                int32_t length = Count("an array length");
                Value& array = NewValue(ValueKind::Array);
                Shape& shape = _doc._shapes.emplace_back();
                shape.className = type == kArraySingleString ? "System.String" : "System.Object";
                shape.lengths = {length};
                array._shape = &shape;
                Register(id, array);
                ReserveSlots(static_cast<uint64_t>(length), array);
                FillRecords(array, 0, depth);
                return &array;
            }
            default: RefuseRecord(type, "here");
        }
    }

    // Reads the four class records that describe their own members; typed and withLibrary tell
    // which optional parts are present. The order of the reads is the order in the stream, with
    // the library id after all type information.
    const Value* ReadClass(int depth, bool typed, bool withLibrary) {
        int32_t id = I32("an object id");
        Shape& shape = _doc._shapes.emplace_back();
        shape.className = Text("a class name");
        int32_t memberCount = Count("a member count");
        // Each name takes at least its length byte, so a count of 1000 with 50 bytes left fails
        // here, before the reserve.
        Need(static_cast<uint64_t>(memberCount), "the member names");
        shape.memberNames.reserve(static_cast<size_t>(memberCount));
        for (int32_t i = 0; i < memberCount; ++i) shape.memberNames.push_back(Text("a member name"));

        ClassMeta meta;
        meta.shape = &shape;
        if (typed) {
            Need(static_cast<uint64_t>(memberCount), "the member types");
            meta.types.resize(static_cast<size_t>(memberCount));
            meta.primitives.resize(static_cast<size_t>(memberCount), PrimitiveType::Boolean);
            for (auto& t : meta.types) {
                uint8_t code = U8();
                if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                    Fail("unknown member type " + std::to_string(code));
                t = static_cast<BinaryType>(code);
            }
            // The stream lists all type codes first and their additional information after them,
            // hence a second loop.
            for (size_t i = 0; i < meta.types.size(); ++i) meta.primitives[i] = ReadTypeInfo(meta.types[i]);
        } else if (const auto* hint = UntypedHint(shape.className)) {
            if (hint->size() != shape.memberNames.size())
                Fail("class " + shape.className + " has " + std::to_string(shape.memberNames.size()) +
                     " members, but its member types name " + std::to_string(hint->size()));
            // An entry with a type is read as a bare primitive, an empty one as a record. Without
            // a hint types stays empty, and ReadMembers reads every member as a record.
            for (const auto& member : *hint) {
                meta.types.push_back(member ? BinaryType::Primitive : BinaryType::Object);
                meta.primitives.push_back(member.value_or(PrimitiveType::Boolean));
            }
        }
        shape.libraryName = withLibrary ? Library(I32("a library id")) : std::string("mscorlib");
        // Stored before the members are read, so that a member can already reuse this class by id,
        // as a node holding another node does.
        if (!_classes.emplace(id, meta).second) Fail("object id " + std::to_string(id) + " is used twice");
        return ReadMembers(id, meta, depth);
    }

    // Looks the class up by its full name, then without its generic arguments:
    // Pair[[System.Int32]] falls back to Pair. Null means there is no hint.
    const std::vector<std::optional<PrimitiveType>>* UntypedHint(const std::string& className) const {
        if (!_limits.untypedMembers) return nullptr;
        auto found = _limits.untypedMembers->find(className);
        if (found == _limits.untypedMembers->end()) {
            size_t arguments = className.find("[[");
            if (arguments == std::string::npos) return nullptr;
            found = _limits.untypedMembers->find(className.substr(0, arguments));
            if (found == _limits.untypedMembers->end()) return nullptr;
        }
        // The hint comes from the caller, so its codes are held to the same rule as those in the
        // stream.
        for (const auto& member : found->second)
            if (member && !IsPrimitiveCode(static_cast<uint8_t>(*member)))
                Fail("the member types of " + className + " name an unknown primitive type");
        return &found->second;
    }

    // A further object of a known class carries no names or types, only its own id and the id of
    // the object whose record described the class.
    const Value* ReadClassWithId(int depth) {
        int32_t id = I32("an object id");
        int32_t metadataId = I32("a metadata id");
        auto found = _classes.find(metadataId);
        if (found == _classes.end()) Fail("class metadata " + std::to_string(metadataId) + " was not declared");
        // Elements of an unordered_map keep their address when it grows, so the reference holds.
        const ClassMeta& meta = found->second;
        return ReadMembers(id, meta, depth);
    }

    const Value* ReadMembers(int32_t id, const ClassMeta& meta, int depth) {
        Value& object = NewValue(ValueKind::Object);
        object._shape = meta.shape;
        Register(id, object);
        size_t count = meta.shape->memberNames.size();
        ReserveSlots(count, object);
        for (size_t i = 0; i < count;) {
            // A bare primitive has no record byte in front, so the type alone decides; a wrong
            // choice would misread everything after it.
            if (!meta.types.empty() && meta.types[i] == BinaryType::Primitive) {
                object._items[i] = &ReadPrimitive(meta.primitives[i]);
                ++i;
                continue;
            }
            // One record can cover several members: a run of 3 nulls at index 1 continues at index
            // 4.
            i = Place(object, i, ReadSlot(depth + 1));
        }
        return &object;
    }

    // Additional type information after the member or element type codes.
    PrimitiveType ReadTypeInfo(BinaryType type) {
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: return PrimitiveCode();
            case BinaryType::SystemClass: Text("a class name"); break;
            case BinaryType::Class:
                Text("a class name");
                I32("a library id");
                break;
            default: break;
        }
        return PrimitiveType::Boolean;
    }

    // Widens numbers into one field of _bits: signed into i, unsigned into u, floating point into
    // d. TimeSpan and DateTime keep their raw 64 bits, and a Decimal stays text.
    const Value& ReadPrimitive(PrimitiveType type) {
        Value& value = NewValue(ValueKind::Primitive);
        value._type = type;
        switch (type) {
            case PrimitiveType::Boolean: value._bits.b = U8() != 0; break;
            case PrimitiveType::Byte: value._bits.u = U8(); break;
            case PrimitiveType::SByte: value._bits.i = static_cast<int8_t>(U8()); break;
            case PrimitiveType::Int16: value._bits.i = Fixed<int16_t>("an Int16"); break;
            case PrimitiveType::UInt16: value._bits.u = Fixed<uint16_t>("a UInt16"); break;
            case PrimitiveType::Int32: value._bits.i = Fixed<int32_t>("an Int32"); break;
            case PrimitiveType::UInt32: value._bits.u = Fixed<uint32_t>("a UInt32"); break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan: value._bits.i = Fixed<int64_t>("an Int64"); break;
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime: value._bits.u = Fixed<uint64_t>("a UInt64"); break;
            case PrimitiveType::Single: value._bits.d = Fixed<float>("a Single"); break;
            case PrimitiveType::Double: value._bits.d = Fixed<double>("a Double"); break;
            case PrimitiveType::Char: value._bits.u = ReadChar(); break;
            case PrimitiveType::Decimal: {
                value._text = Text("a Decimal");
                bool digits = false;
                for (char c : value._text) {
                    if (c >= '0' && c <= '9') digits = true;
                    else if (c != '-' && c != '.') Fail("a Decimal that is not a number");
                }
                // Refuses texts such as "-" or ".", and the empty one, which pass the loop.
                if (!digits) Fail("a Decimal that is not a number");
                break;
            }
        }
        return value;
    }

    uint32_t ReadChar() {
        uint8_t lead = U8();
        if (lead < 0x80) return lead;
        // The number of continuation bytes. C0, C1 and stray continuation bytes give -1; F5 and
        // above land in the 0xE0 branch, hence the second test below.
        int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        if (extra < 0 || lead >= 0xF5) Fail("a Char that is not UTF-8");
        // The euro sign, E2 82 AC: E2 & 0F = 2, then (2 << 6) | 2 = 130, then (130 << 6) | 44 =
        // 8364, which is U+20AC.
        uint32_t code = lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t next = U8();
            if ((next & 0xC0) != 0x80) Fail("a Char that is not UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        return code;
    }

    const Value* ReadPrimitiveArray() {
        int32_t id = I32("an object id");
        int32_t length = Count("an array length");
        PrimitiveType type = PrimitiveCode();
        // 1000 Int32 elements need 4000 bytes; if fewer are left, this fails before any slot is
        // allocated.
        Need(static_cast<uint64_t>(length) * MinimumSize(type), "the array elements");
        Value& array = NewValue(ValueKind::Array);
        Shape& shape = _doc._shapes.emplace_back();
        shape.lengths = {length};
        array._shape = &shape;
        Register(id, array);
        ReserveSlots(static_cast<uint64_t>(length), array);
        for (auto& item : array._items) item = &ReadPrimitive(type);
        return &array;
    }

    const Value* ReadBinaryArray(int depth) {
        int32_t id = I32("an object id");
        uint8_t arrayType = U8();
        if (arrayType > 5) Fail("unknown array kind " + std::to_string(arrayType));
        int32_t rank = Count("an array rank");
        if (rank < 1 || rank > 32) Fail("an array rank of " + std::to_string(rank));
        Value& array = NewValue(ValueKind::Array);
        Shape& shape = _doc._shapes.emplace_back();
        array._shape = &shape;
        // The elements are kept flat in stream order: lengths 3 and 4 give 12 slots, and the shape
        // keeps the two lengths.
        uint64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = Count("an array length");
            shape.lengths.push_back(length);
            total *= static_cast<uint64_t>(length);
            // Stop the product before it can wrap; the slot budget refuses it below anyway.
            if (total > _limits.maxValues) total = _limits.maxValues + 1ull;
        }
        // These array kinds store a lower bound per dimension; it is consumed and not kept.
        if (arrayType >= 3)
            for (int32_t i = 0; i < rank; ++i) I32("an array lower bound");
        uint8_t code = U8();
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            Fail("unknown element type " + std::to_string(code));
        auto elementType = static_cast<BinaryType>(code);
        size_t nameStart = _pos;
        PrimitiveType primitive = ReadTypeInfo(elementType);
        if (elementType == BinaryType::Class || elementType == BinaryType::SystemClass) {
            // ReadTypeInfo moved past the class name without keeping it, so it is read again. The
            // library id must then be passed again too, so that _pos ends where it was.
            _pos = nameStart;
            shape.className = Text("a class name");
            if (elementType == BinaryType::Class) I32("a library id");
        }
        Register(id, array);
        if (elementType == BinaryType::Primitive) {
            // Only bare elements can be bounded by the bytes left; in the other branch one null
            // record may stand for many.
            Need(total * MinimumSize(primitive), "the array elements");
            ReserveSlots(total, array);
            for (auto& item : array._items) item = &ReadPrimitive(primitive);
        } else {
            ReserveSlots(total, array);
            FillRecords(array, 0, depth);
        }
        return &array;
    }

    void FillRecords(Value& owner, size_t from, int depth) {
        for (size_t i = from; i < owner._items.size();) i = Place(owner, i, ReadSlot(depth + 1));
    }

    // Puts one record's value at index and answers the next free index.
    size_t Place(Value& owner, size_t index, const Slot& slot) {
        switch (slot.kind) {
            case Slot::Direct: owner._items[index] = slot.value; return index + 1;
            case Slot::Reference:
                // The target may come later in the stream, so the slot stays null until Resolve.
                _fixups.push_back({&owner, index, slot.id});
                return index + 1;
            case Slot::Nulls:
                // The lower bound also keeps a negative count from being cast to a huge one. A run
                // must end inside its owner: 4 nulls with 3 slots left are refused.
                if (slot.count < 1 || static_cast<uint64_t>(slot.count) > owner._items.size() - index)
                    Fail("a run of " + std::to_string(slot.count) + " nulls where " +
                         std::to_string(owner._items.size() - index) + " values are left");
                return index + static_cast<size_t>(slot.count);
        }
        return index + 1;
    }

    Slot ReadSlot(int depth) {
        CheckDepth(depth);
        for (;;) {
            _recordStart = _pos;
            uint8_t type = U8();
            switch (type) {
                // A library may be declared just before the value that needs it; the declaration
                // fills no slot, so reading goes on.
                case kBinaryLibrary: ReadLibrary(); continue;
                case kMemberPrimitiveTyped: {
                    PrimitiveType primitive = PrimitiveCode();
                    return {Slot::Direct, &ReadPrimitive(primitive)};
                }
                case kMemberReference: return {Slot::Reference, nullptr, I32("a reference")};
                // A single null is a run of one, so Place handles all three null records alike.
                case kObjectNull: return {Slot::Nulls, nullptr, 0, 1};
                case kObjectNullMultiple256: return {Slot::Nulls, nullptr, 0, U8()};
                case kObjectNullMultiple: return {Slot::Nulls, nullptr, 0, I32("a null count")};
                default:
                    if (IsObjectRecord(type)) return {Slot::Direct, ReadObjectRecord(type, depth)};
                    RefuseRecord(type, "as a value");
            }
        }
    }

    // What Walk knows of one container: done is false while it is still being walked, height is
    // the number of levels below it, and size counts its values as a tree, itself included.
    struct Visit {
        bool done = false;
        int height = 0;
        uint64_t size = 1;
    };

    void Resolve() {
        // Failures from here on report the end of the stream, as all records have been read.
        _recordStart = _pos;
        // Has to finish before Walk, which follows the slots filled here.
        for (const Fixup& fixup : _fixups) {
            auto found = _objects.find(fixup.id);
            if (found == _objects.end())
                Fail("a reference to object " + std::to_string(fixup.id) + ", which is not in the stream");
            fixup.owner->_items[fixup.index] = found->second;
        }
        // The root is found by the id from the header and need not be the first record.
        auto root = _objects.find(_rootId);
        if (root == _objects.end()) Fail("the root object " + std::to_string(_rootId) + " is not in the stream");
        Walk(root->second, 0);
        _doc._root = root->second;
    }

    // Refuses cycles, and trees deeper or (counted as a tree) larger than the limits.
    const Visit& Walk(const Value* value, int depth) {
        static const Visit leaf;
        if (value->_kind != ValueKind::Array && value->_kind != ValueKind::Object) return leaf;
        // Recursion adds entries, but an unordered_map keeps its elements in place, so visit stays
        // valid. Thanks to the entry a shared value is walked once, however often it is referred
        // to.
        auto [entry, fresh] = _visits.try_emplace(value);
        Visit& visit = entry->second;
        if (!fresh) {
            // Found again but not done means the value is its own ancestor on the current path.
            if (!visit.done) Fail("the objects refer to one another in a cycle");
            // A shared value can be met again deeper: with a limit of 10, a height of 3 passes at
            // depth 5 but fails at depth 8, as 8 + 3 = 11.
            if (depth + visit.height > _limits.maxDepth)
                Fail("values nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
            return visit;
        }
        if (depth > _limits.maxDepth) Fail("values nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
        int height = 0;
        uint64_t size = 1;
        for (const Value* item : value->_items) {
            const Visit& child = Walk(item, depth + 1);
            if (child.height + 1 > height) height = child.height + 1;
            // Shared values count at each use: an empty array is 1, an array holding it twice is
            // 3, one holding that twice is 7. Thirty such levels pass two billion from about
            // thirty records, so the sum is checked after each child.
            size += child.size;
            if (size > _limits.maxValues)
                Fail("the values expand to more than " + std::to_string(_limits.maxValues) +
                     " through shared references");
        }
        visit.done = true;
        visit.height = height;
        visit.size = size;
        return visit;
    }

    struct Fixup {
        Value* owner;
        size_t index;
        int32_t id;
    };

    std::span<const uint8_t> _bytes;
    Limits _limits;
    size_t _pos = 0;
    size_t _recordStart = 0;
    int32_t _rootId = 0;
    // Slots handed out so far over the whole stream, held against maxValues.
    uint64_t _slots = 0;
    Document _doc;
    std::unordered_map<int32_t, Value*> _objects;
    // Keyed by the id of the object whose record described the class, which is what a ClassWithId
    // record names.
    std::unordered_map<int32_t, ClassMeta> _classes;
    std::unordered_map<int32_t, std::string> _libraries;
    std::vector<Fixup> _fixups;
    std::unordered_map<const Value*, Visit> _visits;
};

// error may be null and is written only on failure. Running out of memory counts as a refused
// stream; other exceptions pass through to the caller.
std::optional<Document> Parse(std::span<const uint8_t> bytes, const Limits& limits, std::string* error) {
    try {
        Builder builder(bytes, limits);
        return builder.Run();
    } catch (const ParseError& failure) {
        if (error) *error = failure.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory while reading the stream";
    }
    return std::nullopt;
}

std::optional<Document> Parse(std::span<const uint8_t> bytes, std::string* error) {
    return Parse(bytes, Limits{}, error);
}

}  // namespace Engine::Nrbf
