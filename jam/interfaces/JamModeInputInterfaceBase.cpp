#include "jam/interfaces/JamModeInputInterfaceBase.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInputInterfaceBase)

void JamModeInputInterfaceBase::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObject) {
    _jamModeHandler = jamModeHandler;
    _jamModeObject = jamModeObject;
}

}  // namespace Zephyn::JamMode
