/*
 * Gives the video player its clip on Awake, replacing whatever clip was set on it.
 */
#include "flow/UISetVideoBasedOnPlatform.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::UISetVideoBasedOnPlatform)

void UISetVideoBasedOnPlatform::Awake() {
    if (Engine::VideoPlayer* player = videoPlayer.get()) player->clip = clipPC;
}

}  // namespace Zephyn
