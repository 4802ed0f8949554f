/*
 * Counts the frames between OnPlay and showing the image, with _videoReadyFrame as both start mark
 * and pending flag.
 */
#include "flow/RawVideoRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::RawVideoRenderer)

void RawVideoRenderer::Awake() {
    _rawImage = GetComponent<Engine::RawImage>();
    Prepare();
}

void RawVideoRenderer::Prepare() {
    if (Engine::RawImage* image = _rawImage.get()) image->SetEnabled(false);
    _videoReadyFrame = -1;
}

void RawVideoRenderer::OnPlay() { _videoReadyFrame = Engine::Time::frameCount(); }

void RawVideoRenderer::Update() {
    // With playback started at frame 100, the image is still hidden at 110 and shown at 111.
    if (_videoReadyFrame < 0 || _videoReadyFrame + 10 >= Engine::Time::frameCount()) return;
    if (Engine::RawImage* image = _rawImage.get()) image->SetEnabled(true);
    _videoReadyFrame = -1;
}

}  // namespace Zephyn
