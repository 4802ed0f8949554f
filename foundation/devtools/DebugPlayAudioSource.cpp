/*
 * Compares the flag with the source's real state on each update and acts only when they differ, so
 * a clip that ends while the flag is set starts again.
 */
#include "foundation/devtools/DebugPlayAudioSource.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

void DebugPlayAudioSource::Update() {
    if (!_audioSource.get()) _audioSource = Engine::Ref<Engine::AudioSource>(GetComponent<Engine::AudioSource>());
    Engine::AudioSource* source = _audioSource.get();
    if (!source) return;
    if (play && !source->isPlaying()) source->Play();
    if (!play && source->isPlaying()) source->Stop();
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::DebugPlayAudioSource)
