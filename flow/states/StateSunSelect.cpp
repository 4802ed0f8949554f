#include "flow/states/StateSunSelect.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSunSelect::OnExitState() {}

void StateSunSelect::OnEnterState() { _playerHasVisited = true; }

void StateSunSelect::OnStateUpdate(float) {}

void StateSunSelect::StopAmbienceAudio() {
    if (AudioSystem::AudioEventTrigger* ambience = spaceAmbientTrigger.get()) ambience->OnStop(gameObject());
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunSelect)
