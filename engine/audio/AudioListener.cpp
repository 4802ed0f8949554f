#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioRuntime.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(Engine::AudioListener)

void AudioListener::OnEnable() { AudioRuntime::Register(this); }
void AudioListener::OnDisable() { AudioRuntime::Unregister(this); }
void AudioListener::OnDestroy() { AudioRuntime::Unregister(this); }

}  // namespace Engine
