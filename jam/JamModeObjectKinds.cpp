/*
 * Sorts jam assets into kinds by dynamic_cast and reads single fields from them for callers that
 * know the classes only by forward declaration. The casts and readers need the complete classes,
 * which the base header included here supplies. Readers copy no lists: the references and the
 * preset pointer lead into the asset, so they hold only while it lives and its lists stay
 * unchanged.
 */
#include "jam/JamModeObjectKinds.h"

#include "jam/JamModeObjectBase.h"

using Zephyn::AudioSystem::InstrumentObject;
using Zephyn::AudioSystem::SettingsObjectBase;

namespace Zephyn::JamMode {

JamModeObjectChromatic* AsChromatic(SettingsObjectBase* asset) { return dynamic_cast<JamModeObjectChromatic*>(asset); }
JamModeObjectString* AsString(SettingsObjectBase* asset) { return dynamic_cast<JamModeObjectString*>(asset); }
JamModeObjectPercussion* AsPercussion(SettingsObjectBase* asset) { return dynamic_cast<JamModeObjectPercussion*>(asset); }
JamModeObjectEffect* AsEffect(SettingsObjectBase* asset) { return dynamic_cast<JamModeObjectEffect*>(asset); }

InstrumentObject* InstrumentOf(const JamModeObjectChromatic& keys) { return keys.instrumentObject.get(); }
InstrumentObject* InstrumentOf(const JamModeObjectString& strings) { return strings.instrumentObject.get(); }
const std::vector<Engine::Ref<InstrumentObject>>& PadInstruments(const JamModeObjectPercussion& kit) {
    return kit.instrumentObjects;
}

const std::vector<std::string>& ParameterNames(const JamModeObjectEffect& effect) { return effect.effectParameterNames; }
const std::vector<float>& RestValues(const JamModeObjectEffect& effect) { return effect.effectParameterRestValues; }
const std::vector<float>* PresetValues(const JamModeObjectEffect& effect, int preset) {
    // With three presets, 0 to 2 pass while -1 and 3 give null.
    if (preset < 0 || preset >= int(effect.effectPresetSettings.size())) return nullptr;
    return &effect.effectPresetSettings[size_t(preset)].effectValues;
}
const std::string& NameOf(const JamModeObjectEffect& effect) { return effect.name(); }

}  // namespace Zephyn::JamMode
