#pragma once
// The jam instrument kinds as the note road sees them, without their classes: the router tells an
// asset's kind by these casts, in its own order, and the players read the few fields they need.
// They are defined beside the jam mode's assets, so audio code never includes the jam classes.
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Zephyn::AudioSystem {
class InstrumentObject;
class SettingsObjectBase;
}  // namespace Zephyn::AudioSystem

namespace Zephyn::JamMode {

class JamModeObjectChromatic;
class JamModeObjectString;
class JamModeObjectPercussion;
class JamModeObjectEffect;

// The asset as that kind (a kind derived from it counts), or null; null gives null.
JamModeObjectChromatic* AsChromatic(AudioSystem::SettingsObjectBase* asset);
JamModeObjectString* AsString(AudioSystem::SettingsObjectBase* asset);
JamModeObjectPercussion* AsPercussion(AudioSystem::SettingsObjectBase* asset);
JamModeObjectEffect* AsEffect(AudioSystem::SettingsObjectBase* asset);

// The instrument the keys or the strings play; can be null.
AudioSystem::InstrumentObject* InstrumentOf(const JamModeObjectChromatic& keys);
AudioSystem::InstrumentObject* InstrumentOf(const JamModeObjectString& strings);
// A kit's pads, one instrument each, in pad order.
const std::vector<Engine::Ref<AudioSystem::InstrumentObject>>& PadInstruments(const JamModeObjectPercussion& kit);

// An effect pad asset's mixer parameter names and the value of each while no pad is held.
const std::vector<std::string>& ParameterNames(const JamModeObjectEffect& effect);
const std::vector<float>& RestValues(const JamModeObjectEffect& effect);
// The values of one preset (one per parameter name), or null when there is no such preset.
const std::vector<float>* PresetValues(const JamModeObjectEffect& effect, int preset);
// The asset's name, for messages.
const std::string& NameOf(const JamModeObjectEffect& effect);

}  // namespace Zephyn::JamMode
