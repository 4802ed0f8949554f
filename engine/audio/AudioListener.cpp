/*
 * Keeps the audio runtime's list of listeners in step with enabling; unregistering removes by
 * pointer, so a repeat on destroy is harmless.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(Engine::AudioListener)

void AudioListener::OnEnable() { AudioInternal::Register(this); }
void AudioListener::OnDisable() { AudioInternal::Unregister(this); }
void AudioListener::OnDestroy() { AudioInternal::Unregister(this); }

}  // namespace Engine
