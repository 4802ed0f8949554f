/*
 * Holds the process-wide platform profile and converts profiles to and from their lower-case text
 * names. The setting starts at the default and lives in a function-local static, so it is ready
 * whenever it is first read. Parsing is exact and case-sensitive.
 */
#include "engine/input/PlatformProfile.h"

namespace Engine {
namespace {
PlatformProfile& ProfileSetting() {
    static PlatformProfile p = Platform::kDefaultProfile;
    return p;
}
}  // namespace

PlatformProfile Platform::Profile() { return ProfileSetting(); }
void Platform::SetProfile(PlatformProfile profile) { ProfileSetting() = profile; }

std::optional<PlatformProfile> Platform::ParseProfile(std::string_view text) {
    if (text == "desktop") return PlatformProfile::Desktop;
    if (text == "handheld") return PlatformProfile::Handheld;
    if (text == "console") return PlatformProfile::Console;
    return std::nullopt;
}

std::string Platform::ProfileName(PlatformProfile profile) {
    switch (profile) {
        case PlatformProfile::Handheld: return "handheld";
        case PlatformProfile::Console: return "console";
        default: return "desktop";
    }
}

}  // namespace Engine
