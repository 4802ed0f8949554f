#pragma once
// The kind of device the player runs as. Chosen once at start-up (the player's --profile option);
// the game reads it when its platform flags are created, so changing it later affects nothing
// already created. The game ships for handheld touch devices, so that is the default; there the
// mouse acts as one finger. The display itself is engine/platform/Screen.h.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class PlatformProfile { Desktop = 0, Handheld = 1, Console = 2 };

class Platform {
public:
    static constexpr PlatformProfile kDefaultProfile = PlatformProfile::Handheld;
    // kDefaultProfile unless set; tests restore the default between runs.
    static PlatformProfile Profile();
    static void SetProfile(PlatformProfile profile);
    // "desktop", "handheld" or "console"; nothing for other texts.
    static std::optional<PlatformProfile> ParseProfile(std::string_view text);
    static std::string ProfileName(PlatformProfile profile);
};

}  // namespace Engine
