/*
 * Starts instantiating the template under this object's transform and keeps the handle; without a
 * template it warns and leaves the handle as constructed.
 */
#include "foundation/devtools/ScreenCaptureLoader.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Zephyn {

void ScreenCaptureLoader::Start() {
    if (screenCapture.empty()) {
        Engine::Debug::LogWarning("ScreenCaptureLoader: no screen-capture template set", this);
        return;
    }
    _handle = Engine::InstantiateHandle::Start(screenCapture.path(), transform());
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::ScreenCaptureLoader)
