/*
 * Looks up type entries by dotted name; registering a name again replaces its earlier entry.
 */
#include "engine/content/TypeRegistry.h"

#include <map>

namespace Engine {
namespace {
// Created on first use, so registration during static initialisation finds it ready. The
// transparent comparator lets Find search by string_view without building a string.
std::map<std::string, TypeEntry, std::less<>>& Entries() {
    static std::map<std::string, TypeEntry, std::less<>> entries;
    return entries;
}
}  // namespace

void TypeRegistry::Register(const TypeEntry& entry) { Entries()[entry.type->name] = entry; }

const TypeEntry* TypeRegistry::Find(std::string_view dottedName) {
    auto& e = Entries();
    auto it = e.find(dottedName);
    return it == e.end() ? nullptr : &it->second;
}

const TypeEntry* TypeRegistry::Find(const TypeInfo& type) { return Find(type.name); }

bool TypeRegistry::SetExecutionOrder(std::string_view dottedName, int order) {
    const TypeEntry* e = Find(dottedName);
    if (!e) return false;
    const_cast<TypeInfo*>(e->type)->executionOrder = order;
    return true;
}

}  // namespace Engine
