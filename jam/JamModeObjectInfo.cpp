/*
 * Writes the jam object's instrument name into an authored text, leaving the text untouched when
 * either of them is null.
 */
#include "jam/JamModeObjectInfo.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectBase.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeObjectInfo)

void JamModeObjectInfo::Init(JamModeHandler*, JamModeObjectBase* jamModeObject) {
    if (Engine::Text* text = nameText.get(); text && jamModeObject) text->SetText(jamModeObject->GetInstrumentName());
}

}  // namespace Zephyn::JamMode
