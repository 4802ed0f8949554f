#include "audio/ScalePlayer.h"

#include "audio/Conductor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::ScalePlayer)

namespace {
Ref<ScalePlayer> gInstance;

// The twelfth is "H", as the game's musicians name it.
const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "H"};

// Index of a fraction in [0, 1) among count equal parts; -1 outside.
int PartIndex(float fraction, size_t count) {
    const float scaled = fraction * float(count);
    if (!(scaled >= 0.0f) || scaled >= float(count)) return -1;
    return int(scaled);
}
}  // namespace

ScalePlayer* ScalePlayer::Instance() { return gInstance.get(); }

void ScalePlayer::Awake() { gInstance = this; }

void ScalePlayer::OnDestroy() {
    if (gInstance.raw() == this) gInstance = nullptr;
}

void ScalePlayer::HandleEvent(const Recorder::Event& event, SettingsObjectScale* settings) {
    Conductor* conductor = Conductor::Instance();
    if (!settings || !conductor) return;
    const Vector2 at = settings->GetUnscaledValue(event.position.GetPosition());
    // A touch on or past an edge of the screen keeps what that axis had.
    const int scaleIndex = PartIndex(at.x, settings->scales.size());
    if (scaleIndex >= 0) {
        conductor->_scale = settings->scales[size_t(scaleIndex)];
        conductor->_scaleOverridden = true;
    }
    const int rootIndex = PartIndex(at.y, settings->rootNotes.size());
    if (rootIndex >= 0) {
        conductor->_rootNote = settings->rootNotes[size_t(rootIndex)];
        conductor->_rootOverridden = true;
    }
}

std::string ScalePlayer::GetNoteName(int noteIndex) {
    const int index = ((noteIndex % 12) + 12) % 12;
    return kNoteNames[index];
}

}  // namespace Zephyn::AudioSystem
