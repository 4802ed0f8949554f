#pragma once
// The jam instrument asset of a planet, and its kinds: which instrument the keys, pads or strings
// play, or which mixer parameters an effect pad drives. Read-only authored data; the kind decides
// the input interface a jam uses.
#include <string>
#include <type_traits>
#include <vector>

#include "audio/InstrumentObject.h"
#include "audio/Metronome.h"
#include "audio/SettingsObjectBase.h"
#include "engine/content/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/render/Texture.h"

namespace Zephyn::JamMode {

class JamModeInstrumentFeedback;

class JamModeObjectBase : public AudioSystem::SettingsObjectBase {
    ZE_OBJECT(JamModeObjectBase, "Zephyn.JamMode.JamModeObjectBase", AudioSystem::SettingsObjectBase)

public:
    // planetID of the planet whose completion releases the instrument.
    std::string unlockPlanetID;
    // The instrument's fixed name: its key in the recorder's table and among the unlocked
    // instruments, the caption of its record, the fallback of its texts.
    std::string jamObjectName;
    Engine::LocalizedString localizedName;
    // An authoring note; the game does not read it.
    std::string description;
    Engine::LocalizedString localizedDescription;
    // The record's cover and its gloss map; either may be null.
    Engine::Ref<Engine::Texture> jamRecordCover;
    Engine::Ref<Engine::Texture> jamRecordCoverSpecular;
    // Template of the 3D model the planet core spawns; may be null.
    Engine::Ref<JamModeInstrumentFeedback> instrumentModel;
    // 0 to 1: how much of a recorded note's drift playback removes; copied into new recordings.
    float quantization = 1.0f;
    // Not read by the game.
    AudioSystem::Metronome::TickRate quantizeRate = AudioSystem::Metronome::TickRate::Sub16;
    // Bars of a new recording; at least 1.
    int loopLength = 1;
    // 0 to 1, (min, max): the volume range of live notes.
    Engine::Vector2 volumeRange{0.65f, 0.9f};

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("unlockPlanetID", unlockPlanetID);
        v("jamObjectName", jamObjectName);
        v("localizedName", localizedName);
        v("description", description);
        v("localizedDescription", localizedDescription);
        v("jamRecordCover", jamRecordCover);
        v("jamRecordCoverSpecular", jamRecordCoverSpecular);
        v("instrumentModel", instrumentModel);
        v("quantization", quantization);
        v("quantizeRate", quantizeRate);
        v("loopLength", loopLength);
        v("volumeRange", volumeRange);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckBase(v.context().file);
    }

    // localizedName in the current locale; "error in localized text: " + jamObjectName when the
    // lookup fails.
    std::string GetInstrumentName() const;
    // The same for localizedDescription.
    std::string GetInstrumentDescription() const;

private:
    // A loop shorter than a bar would wrap its steps by zero: such content plays one bar.
    void CheckBase(const std::string& file);
};

class JamModeObjectChromatic : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectChromatic, "Zephyn.JamMode.JamModeObjectChromatic", JamModeObjectBase)

public:
    Engine::Ref<AudioSystem::InstrumentObject> instrumentObject;
    // One key per entry: the note the key plays.
    std::vector<int> notes;
    // Not read by the game.
    std::vector<int> notesController;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("instrumentObject", instrumentObject);
        v("notes", notes);
        v("notesController", notesController);
    }
};

class JamModeObjectString : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectString, "Zephyn.JamMode.JamModeObjectString", JamModeObjectBase)

public:
    Engine::Ref<AudioSystem::InstrumentObject> instrumentObject;
    // One string per entry: the note the string plays.
    std::vector<int> stringIndexes;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("instrumentObject", instrumentObject);
        v("stringIndexes", stringIndexes);
    }
};

class JamModeObjectPercussion : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectPercussion, "Zephyn.JamMode.JamModeObjectPercussion", JamModeObjectBase)

public:
    // One per pad, in pad order.
    std::vector<Engine::Ref<AudioSystem::InstrumentObject>> instrumentObjects;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("instrumentObjects", instrumentObjects);
    }
};

class JamModeObjectEffect : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectEffect, "Zephyn.JamMode.JamModeObjectEffect", JamModeObjectBase)

public:
    struct EffectSettings {
        // One value per entry of effectParameterNames.
        std::vector<float> effectValues;

        template <class V>
        void Reflect(V& v) {
            v("effectValues", effectValues);
        }
    };

    // Exposed mixer parameters the pads drive.
    std::vector<std::string> effectParameterNames;
    // Each parameter's value while no pad is held.
    std::vector<float> effectParameterRestValues;
    // One per pad.
    std::vector<EffectSettings> effectPresetSettings;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("effectParameterNames", effectParameterNames);
        v("effectParameterRestValues", effectParameterRestValues);
        v("effectPresetSettings", effectPresetSettings);
        if constexpr (std::is_same_v<V, Engine::JsonFieldReader>) CheckContent(v.context().file);
    }

private:
    // Presets with fewer values than names would leave parameters unset.
    void CheckContent(const std::string& file) const;
};

}  // namespace Zephyn::JamMode
