#pragma once
// A sampled instrument: one sample per semitone (or a pool to pick from), the release of its notes
// and whether its notes are scale degrees that go through the conductor.
#include <string>
#include <type_traits>
#include <vector>

#include "audio/SettingsObjectBase.h"
#include "engine/audio/Audio.h"
#include "engine/content/Reflect.h"
#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {

class InstrumentObject : public SettingsObjectBase {
    ZE_OBJECT(InstrumentObject, "Zephyn.AudioSystem.InstrumentObject", SettingsObjectBase)

public:
    enum class InstrumentType { OneShotShort = 0, OneShotLong = 1, Sustained = 2 };

    std::string displayName;
    // Index = semitone number, or the pool with selectRandomClip.
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;
    // Seconds of the release fade after a note-off.
    float stopDuration = 0.1f;
    bool scaleNotes = true;
    bool selectRandomClip = false;
    InstrumentType instrumentType = InstrumentType::OneShotShort;

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("displayName", displayName);
        v("audioClips", audioClips);
        v("stopDuration", stopDuration);
        v("scaleNotes", scaleNotes);
        v("selectRandomClip", selectRandomClip);
        v("instrumentType", instrumentType);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckContent(v.context().file);
    }

    // The sample of a note (a scale degree when scaleNotes); null when there is none. Scale degrees
    // need the conductor: without one they play as note 0 (said once per instrument).
    Engine::AudioClip* GetAudioClip(int note);

private:
    void CheckContent(const std::string& file) const;

    bool _noConductorReported = false;
};

}  // namespace Zephyn::AudioSystem
