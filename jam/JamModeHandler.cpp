#include "jam/JamModeHandler.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeInstrumentFeedback.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeHandler)

namespace {
Engine::Ref<JamModeHandler> s_instance;
}  // namespace

JamModeHandler* JamModeHandler::Instance() { return s_instance.get(); }

void JamModeHandler::Awake() { s_instance = this; }

void JamModeHandler::OnDestroy() {
    if (s_instance.raw() == this) s_instance.Reset();
}

void JamModeHandler::RegisterJamModel(JamMode::JamModeInstrumentFeedback* instrumentFeedback) {
    _jamModeInstrumentFeedback = instrumentFeedback;
}

}  // namespace Zephyn::JamMode
