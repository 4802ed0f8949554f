#include "foundation/UniqueId.h"

#include <string_view>

#include "engine/content/TypeRegistry.h"

std::map<std::string, Engine::Ref<UniqueId>> UniqueId::allGuids;

namespace {
constexpr std::string_view kPlanetPrefix = "Planet";
constexpr size_t kDroppedTail = 28;
}  // namespace

std::string UniqueId::ShortIdOf(const std::string& id) {
    std::string_view s(id);
    if (s.starts_with(kPlanetPrefix)) s.remove_prefix(kPlanetPrefix.size());
    while (!s.empty() && s.front() == '_') s.remove_prefix(1);
    // Authored ids always carry the long tail; a shorter one keeps what it has rather than failing,
    // so a jam file still gets a usable name.
    if (s.size() >= kDroppedTail) s.remove_suffix(kDroppedTail);
    std::string out(s);
    for (char& ch : out)
        if (ch == ' ') ch = '_';
    return out;
}

ZE_REGISTER(UniqueId)
