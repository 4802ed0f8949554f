#pragma once
// The authored description of a sun system: its identity, names, logos, colours and sounds, and
// its planets in order. Read-only; the system's template and the galaxy view refer to it.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/loc/Localization.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "world/PlanetDataObject.h"
#include "world/RimLightSettings.h"

namespace Zephyn {

namespace AudioSystem {
class AudioEventTrigger;
}
class SunSystemDataObject;

// A system that must be completed before the one listing it (SunObject::RequiredSunData).
struct RequiredSunData {
    // Can be null in unfinished content: such an entry asks for nothing.
    Engine::Ref<SunSystemDataObject> sunDataObject;

    template <class V>
    void Reflect(V& v) {
        v("sunDataObject", sunDataObject);
    }
};

class SunSystemDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(SunSystemDataObject, "Zephyn.SunSystemDataObject", Engine::ScriptableObject)

public:
    // A background gradient: the main colour and the glow.
    struct ColorGradient {
        Engine::Color color1;
        Engine::Color color2;

        template <class V>
        void Reflect(V& v) {
            v("color1", color1);
            v("color2", color2);
        }
    };

    struct SunCompleteSettings {
        // The colour of the completion counter.
        Engine::Color planetCompleteCounter{1, 1, 1, 1};

        template <class V>
        void Reflect(V& v) {
            v("planetCompleteCounter", planetCompleteCounter);
        }
    };

    std::string systemName;
    Engine::LocalizedString localizedSystemDescription;
    // The description of this edition's Chinese release.
    std::string yuvoChineseText;
    // Equals the SunSystemID of the system's template.
    std::string systemID;
    Engine::Ref<Engine::Sprite> systemLogo;
    Engine::Ref<Engine::Sprite> systemLogoCropped;
    Engine::Vector2 logoZoomOffset;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetSelectAmbienceTrigger;
    Engine::Ref<AudioSystem::AudioEventTrigger> planetCompleteAudio;
    Engine::Ref<AudioSystem::AudioEventTrigger> systemCompleteAudio;
    Engine::Color pointGoldColor;
    Engine::Color pointSilverColor;
    Engine::Color defaultSunColor;
    Engine::Color logoColor;
    ColorGradient defaultBackgroundColor;
    Engine::Ref<Engine::Material> unlockedSunMaterial;
    // The system's planets in order; entries may be null in unfinished content.
    std::vector<Engine::Ref<PlanetDataObject>> planetDataObjects;
    // The systems to complete first; empty: open from the start (the galaxy's rule adds the first
    // system's completion).
    std::vector<RequiredSunData> requiredToUnlock;
    SunCompleteSettings sunCompleteSettings;
    // The rim light of the system (the planet style's kind of record).
    RimLightSettings rimLightSettings;
    // Handed to the description pages as their "explore further" link.
    std::string externalLink;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("systemName", systemName);
        v("localizedSystemDescription", localizedSystemDescription);
        v("yuvoChineseText", yuvoChineseText);
        v("systemID", systemID);
        v("systemLogo", systemLogo);
        v("systemLogoCropped", systemLogoCropped);
        v("logoZoomOffset", logoZoomOffset);
        v("planetSelectAmbienceTrigger", planetSelectAmbienceTrigger);
        v("planetCompleteAudio", planetCompleteAudio);
        v("systemCompleteAudio", systemCompleteAudio);
        v("pointGoldColor", pointGoldColor);
        v("pointSilverColor", pointSilverColor);
        v("defaultSunColor", defaultSunColor);
        v("logoColor", logoColor);
        v("defaultBackgroundColor", defaultBackgroundColor);
        v("unlockedSunMaterial", unlockedSunMaterial);
        v("planetDataObjects", planetDataObjects);
        v("requiredToUnlock", requiredToUnlock);
        v("sunCompleteSettings", sunCompleteSettings);
        v("rimLightSettings", rimLightSettings);
        v("externalLink", externalLink);
    }

    const Engine::LocalizedString& GetSystemDescription() const { return localizedSystemDescription; }
    const std::string& YuvoGetSystemDescription() const { return yuvoChineseText; }
};

}  // namespace Zephyn
