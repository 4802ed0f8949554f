/*
 * Checks authored instrument data and resolves its display texts. The loop length is corrected in
 * place, while short effect presets are only logged; both checks run as the fields are read from
 * JSON.
 */
#include "jam/JamModeObjectBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "jam/JamModeInstrumentFeedback.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeObjectBase)
ZE_REGISTER(Zephyn::JamMode::JamModeObjectChromatic)
ZE_REGISTER(Zephyn::JamMode::JamModeObjectString)
ZE_REGISTER(Zephyn::JamMode::JamModeObjectPercussion)
ZE_REGISTER(Zephyn::JamMode::JamModeObjectEffect)

void JamModeObjectBase::CheckBase(const std::string& file) {
    if (loopLength < 1) {
        // Logged before the correction, so the warning shows the authored length, such as 0.
        Debug::LogWarning(Format("#Recorder# {0}: loop length {1} is below one bar; the instrument records one bar", file, loopLength));
        loopLength = 1;
    }
}

namespace {
std::string Resolve(const LocalizedString& text, const std::string& fallbackName) {
    // A failed lookup throws; catching it here keeps a missing translation from breaking the
    // caller and puts the instrument's name into the visible text.
    try {
        return text.GetLocalizedString();
    } catch (const std::exception&) {
        return "error in localized text: " + fallbackName;
    }
}
}  // namespace

std::string JamModeObjectBase::GetInstrumentName() const { return Resolve(localizedName, jamObjectName); }

std::string JamModeObjectBase::GetInstrumentDescription() const { return Resolve(localizedDescription, jamObjectName); }

void JamModeObjectEffect::CheckContent(const std::string& file) const {
    // A preset with 2 values for 3 parameters is reported by its index; surplus values pass
    // silently.
    for (size_t i = 0; i < effectPresetSettings.size(); ++i)
        if (effectPresetSettings[i].effectValues.size() < effectParameterNames.size())
            Debug::LogWarning(Format("#AudioSystem# {0}: effect preset {1} has {2} values for {3} parameters", file, i,
                                     effectPresetSettings[i].effectValues.size(), effectParameterNames.size()));
}

}  // namespace Zephyn::JamMode
