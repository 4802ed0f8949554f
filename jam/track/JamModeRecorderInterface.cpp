/*
 * Polls the current recording on the metronome's sixteenth tick and switches the navigation's
 * clear control on when an event is there. Init subscribes, Disable and OnDestroy unsubscribe, and
 * _subscribed keeps the two in step.
 */
#include "jam/track/JamModeRecorderInterface.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "jam/JamModeHandler.h"
#include "jam/RecorderRecording.h"
#include "jam/navigation/JamModeNavigationBase.h"
#include "jam/states/StateJamMode.h"

using Zephyn::AudioSystem::Metronome;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeRecorderInterface)

void JamModeRecorderInterface::Init(JamModeHandler* jamModeHandler) {
    // Set before the early return below, so a repeated Init still swaps in the new handler.
    _jamModeHandler = jamModeHandler;
    // A second jam sets the interface up again: it listens once.
    if (_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) {
        clock->OnTick16.Add(this, &JamModeRecorderInterface::OnTick16);
        _subscribed = true;
    }
}

void JamModeRecorderInterface::Disable() {
    if (!_subscribed) return;
    if (Metronome* clock = Metronome::Instance()) clock->OnTick16.Remove(this, &JamModeRecorderInterface::OnTick16);
    // Cleared even when the metronome is already gone, so a later Init can subscribe again.
    _subscribed = false;
}

void JamModeRecorderInterface::OnDestroy() { Disable(); }

void JamModeRecorderInterface::OnTick16() {
    const GameHandler* root = GameHandler::UnsafeInstance();
    if (!root || !dynamic_cast<const StateJamMode*>(root->GetCurrentState())) return;
    JamModeHandler* handler = _jamModeHandler.get();
    if (!handler) return;
    const JamModeNavigationBase* navigation = handler->Navigation();
    // While the control is on, a tick ends here without looking at the recording.
    if (!navigation || navigation->ClearIsActive()) return;
    const auto& recording = handler->CurrentRecording();
    if (recording && !recording->events.empty()) handler->SetClearActive();
}

}  // namespace Zephyn::JamMode
