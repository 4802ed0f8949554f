/*
 * Looks up the camera on its own object once, at start, and copies the followed size to it in
 * LateUpdate; with either camera missing, nothing is copied.
 */
#include "foundation/devtools/TrailerFollowCam.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Zephyn {

void TrailerFollowCam::Start() { _thisCam = Engine::Ref<Engine::Camera>(GetComponent<Engine::Camera>()); }

void TrailerFollowCam::LateUpdate() {
    Engine::Camera* mine = _thisCam.get();
    const Engine::Camera* followed = thatCam.get();
    if (mine && followed) mine->orthographicSize = followed->orthographicSize;
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::TrailerFollowCam)
