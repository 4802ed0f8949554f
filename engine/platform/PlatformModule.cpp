/*
 * Nothing runs at this point: two static functions are only bound to the frame's Http and
 * Dispatcher steps.
 */
#include "engine/platform/internal/PlatformModule.h"

#include "engine/core/internal/FrameSteps.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace Engine {

void StartPlatformModule() {
    FrameSteps::Bind(FrameStep::Http, &HttpClient::Step);
    FrameSteps::Bind(FrameStep::Dispatcher, &MainThreadDispatcher::Drain);
}

}  // namespace Engine
