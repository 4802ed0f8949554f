#include "jam/navigation/JamModeNavigationNormal.h"

#include "engine/content/TypeRegistry.h"
#include "jam/JamModeHandler.h"
#include "jam/RecorderRecording.h"

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeNavigationNormal)

void JamModeNavigationNormal::OnTapRecord() {
    if (JamModeHandler* handler = _jamModeHandler.get()) handler->SetIsRecording(!handler->IsRecording());
}

void JamModeNavigationNormal::OnTapClear() {
    if (JamModeHandler* handler = _jamModeHandler.get())
        if (Recorder::Recording* recording = handler->CurrentRecording().get()) recording->ClearEvents();
}

void JamModeNavigationNormal::OnTapSave() {
    SetSaveButtonActive(false);
    if (JamModeHandler* handler = _jamModeHandler.get()) handler->SaveAndContinue();
}

}  // namespace Zephyn::JamMode
