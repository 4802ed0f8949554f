#include "jam/JamModeInstrumentFeedback.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "jam/JamModeHandler.h"
#include "jam/JamModeObjectBase.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeInstrumentFeedback)

void JamModeInstrumentFeedback::Init() {
    _initialRotation = transform()->localRotation();
    if (GameObject* active = instrumentActive.get()) _instrumentHidden = Instantiate(active, transform());
}

void JamModeInstrumentFeedback::Init(JamModeHandler* jamModeHandler, JamModeObjectBase* jamModeObjectBase) {
    _jamModeHandler = jamModeHandler;
    _jamModeObjectBase = jamModeObjectBase;
}

void JamModeInstrumentFeedback::Disable() {}

void JamModeInstrumentFeedback::SetHidden(bool state) {
    if (GameObject* hidden = _instrumentHidden.get()) hidden->SetActive(state);
    if (GameObject* active = instrumentActive.get()) active->SetActive(!state);
}

}  // namespace Zephyn::JamMode
