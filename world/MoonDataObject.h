/*
 * Holds authored values without any logic; Reflect hands each of them to a visitor, which is the
 * one way in this class to reach them as a set.
 */
#pragma once
// An authored moon of a planet: an instrument player with its look. Kept with the game data; the
// running game reads none of it.
#include <string>

#include "audio/PuzzleAudioPlayerSequence.h"
#include "audio/SettingsObjectBase.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/SpriteRenderer.h"

namespace Zephyn {

class MoonDataObject : public Engine::ScriptableObject {
    ZE_OBJECT(MoonDataObject, "Zephyn.MoonDataObject", Engine::ScriptableObject)

public:
    Engine::Ref<AudioSystem::PuzzleAudioPlayerSequence> moonInstrumentPlayer;
    int noteOffset = 0;
    std::string displayName;
    std::string description;
    // Both colours default to opaque black, so an asset that sets neither still has full alpha.
    Engine::Color color{0, 0, 0, 1};
    Engine::Color noteFeedbackColor{0, 0, 0, 1};
    int instrumentVisualRange = 12;
    bool isChromatic = false;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<AudioSystem::SettingsObjectBase> settings;

    template <class V>
    void Reflect(V& v) {
        // The base's fields are visited before the moon's own. Each key string equals its field's
        // name; a new field stays unknown to visitors until it is listed here.
        ScriptableObject::Reflect(v);
        v("moonInstrumentPlayer", moonInstrumentPlayer);
        v("noteOffset", noteOffset);
        v("displayName", displayName);
        v("description", description);
        v("color", color);
        v("noteFeedbackColor", noteFeedbackColor);
        v("instrumentVisualRange", instrumentVisualRange);
        v("isChromatic", isChromatic);
        v("icon", icon);
        v("settings", settings);
    }
};

}  // namespace Zephyn
