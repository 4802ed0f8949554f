/*
 * Filters vibration requests through one on/off switch, records those that pass and forwards them
 * to the attached device, if there is one. All calls share a single function-local state, which
 * the engine reset returns to enabled with an empty record.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
struct HapticState {
    bool enabled = true;
    std::function<void(HapticPattern)> device;
    std::vector<HapticPattern> played;
};
HapticState& H() {
    static HapticState h;
    return h;
}
// The device stays attached across resets: the back end owns it for the whole run.
const int kResetHook = Runtime::AddResetHook([] {
    H().enabled = true;
    H().played.clear();
});
}  // namespace

void Haptics::Play(HapticPattern pattern) {
    HapticState& h = H();
    if (!h.enabled) return;
    // Recorded before the device is called and whether or not there is one, so headless runs still
    // fill the list.
    h.played.push_back(pattern);
    if (h.device) h.device(pattern);
}

bool Haptics::enabled() { return H().enabled; }
void Haptics::SetEnabled(bool enabled) { H().enabled = enabled; }
void Haptics::SetDevice(std::function<void(HapticPattern)> device) { H().device = std::move(device); }
const std::vector<HapticPattern>& Haptics::played() { return H().played; }
int Haptics::PlayedCount(HapticPattern pattern) {
    return static_cast<int>(std::count(H().played.begin(), H().played.end(), pattern));
}
void Haptics::ClearPlayed() { H().played.clear(); }
// Does the same as the engine reset hook and likewise leaves the device attached.
void Haptics::Reset() {
    H().enabled = true;
    H().played.clear();
}

}  // namespace Engine
