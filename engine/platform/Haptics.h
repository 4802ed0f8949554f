#pragma once
// Device vibration patterns. The game asks for a pattern by its feel; a back end turns it into a
// vibration (handheld devices) and the recorder keeps what was felt, for tests. Gamepad rumble
// belongs to the window back end.
#include <functional>
#include <vector>

namespace Engine {

enum class HapticPattern { Selection = 0, Success = 1, LightImpact = 2, SoftImpact = 3 };

class Haptics {
public:
    static void Selection() { Play(HapticPattern::Selection); }
    static void Success() { Play(HapticPattern::Success); }
    static void LightImpact() { Play(HapticPattern::LightImpact); }
    static void SoftImpact() { Play(HapticPattern::SoftImpact); }
    // Plays a pattern; nothing while haptics are switched off.
    static void Play(HapticPattern pattern);

    // The global switch (the player's vibration setting); on by default.
    static bool enabled();
    static void SetEnabled(bool enabled);

    // The device that vibrates; none headless. Main thread only.
    static void SetDevice(std::function<void(HapticPattern)> device);

    // Every pattern played while enabled, in order (tests).
    static const std::vector<HapticPattern>& played();
    static int PlayedCount(HapticPattern pattern);
    static void ClearPlayed();
    static void Reset();
};

}  // namespace Engine
