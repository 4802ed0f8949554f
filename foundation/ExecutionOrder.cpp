#include "foundation/ExecutionOrder.h"

#include "foundation/utilities/Ticker.h"
#include "world/CameraController.h"
#include "world/FastSM.h"

namespace Zephyn {

namespace {
// Far above anything an ordinary behaviour uses, so every tween started in a frame's updates is
// placed in that same frame's pass.
constexpr int kTickerOrder = 10000;
// The camera writes its size after the game states have changed mode and the zoom mode has eased
// the normal size, all in the same frame; otherwise an entry would show the old size for a frame.
constexpr int kFastSMOrder = 900;
constexpr int kCameraControllerOrder = 1000;
}  // namespace

void ApplyExecutionOrder() {
    Heddlow::Utilities::Ticker::StaticType().executionOrder = kTickerOrder;
    FastSM::StaticType().executionOrder = kFastSMOrder;
    CameraController::StaticType().executionOrder = kCameraControllerOrder;
}

namespace {
const bool applied = (ApplyExecutionOrder(), true);
}  // namespace

}  // namespace Zephyn
