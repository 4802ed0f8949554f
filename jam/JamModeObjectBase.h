#pragma once
// The jam instrument asset of a planet, and its kinds: which instrument the keys, pads or strings
// play, or which mixer parameters an effect pad drives.
#include <string>
#include <type_traits>
#include <vector>

#include "audio/InstrumentObject.h"
#include "audio/SettingsObjectBase.h"
#include "engine/content/Reflect.h"
#include "engine/core/Ref.h"

namespace Zephyn::JamMode {

class JamModeInstrumentFeedback;

class JamModeObjectBase : public AudioSystem::SettingsObjectBase {
    ZE_OBJECT(JamModeObjectBase, "Zephyn.JamMode.JamModeObjectBase", AudioSystem::SettingsObjectBase)

public:
    // The instrument's fixed name: its key among the unlocked instruments.
    std::string jamObjectName;
    // Template of the instrument's 3D model, which the planet core spawns; can be null.
    Engine::Ref<JamModeInstrumentFeedback> instrumentModel;

    template <class V>
    void Reflect(V& v) {
        SettingsObjectBase::Reflect(v);
        v("jamObjectName", jamObjectName);
        v("instrumentModel", instrumentModel);
    }
};

class JamModeObjectChromatic : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectChromatic, "Zephyn.JamMode.JamModeObjectChromatic", JamModeObjectBase)

public:
    Engine::Ref<AudioSystem::InstrumentObject> instrumentObject;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("instrumentObject", instrumentObject);
    }
};

class JamModeObjectString : public JamModeObjectBase {
    ZE_OBJECT(JamModeObjectString, "Zephyn.JamMode.JamModeObjectString", JamModeObjectBase)

public:
    Engine::Ref<AudioSystem::InstrumentObject> instrumentObject;

    template <class V>
    void Reflect(V& v) {
        JamModeObjectBase::Reflect(v);
        v("instrumentObject", instrumentObject);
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
