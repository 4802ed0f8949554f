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

void JamModeObjectEffect::CheckContent(const std::string& file) const {
    for (size_t i = 0; i < effectPresetSettings.size(); ++i)
        if (effectPresetSettings[i].effectValues.size() < effectParameterNames.size())
            Debug::LogWarning(Format("#AudioSystem# {0}: effect preset {1} has {2} values for {3} parameters", file, i,
                                     effectPresetSettings[i].effectValues.size(), effectParameterNames.size()));
}

}  // namespace Zephyn::JamMode
