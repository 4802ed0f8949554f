#pragma once
// Reader of the binary object format that the game's first release wrote its saves in. It only
// reads: it builds a value tree and never creates anything by the type names in the stream, so a
// hostile file can at worst be refused. Every length is checked against the bytes left, and the
// limits below bound the work and memory a file can ask for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/persist/NrbfValue.h"

namespace Engine::Nrbf {

// Member types of classes written in the untyped form. Those records carry member names only and
// their primitive members follow as bare bytes, which a reader cannot tell apart from records
// without the class's definition. Keyed by class name; a generic class may also be keyed by its
// name without type arguments ("System.Collections.Generic.List`1"). One entry per member: its
// primitive type, or nothing for a member written as a record.
using UntypedMembers = std::unordered_map<std::string, std::vector<std::optional<PrimitiveType>>>;

struct Limits {
    // Records with an object id: class instances, arrays and strings.
    size_t maxObjects = 100000;
    // Member and element slots, counted as a tree (a value reached twice counts twice), so that
    // shared references cannot multiply the work of anything that walks the result.
    size_t maxValues = 1000000;
    // Depth of the value tree below the root, and of records nested inside one another.
    int maxDepth = 64;
    // Untyped classes not found here have every member read as a record. Not owned.
    const UntypedMembers* untypedMembers = nullptr;
};

// Parses one serialised object graph. Returns nothing and, when error is given, a description
// of the first fault (with its byte offset when it concerns the bytes) on any malformed,
// truncated, cyclic or over-limit input. Bytes after the end record are ignored.
std::optional<Document> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::optional<Document> Parse(std::span<const uint8_t> bytes, const Limits& limits, std::string* error = nullptr);

}  // namespace Engine::Nrbf
