/*
 * Binds the data folder accessors and then starts each module in a fixed sequence, doing so on the
 * first call and nothing on later ones.
 */
#include "engine/Engine.h"

#include "engine/anim/internal/AnimModule.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/content/internal/ContentModule.h"
#include "engine/core/internal/DataFolder.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/input/internal/InputModule.h"
#include "engine/loc/internal/LocalizationModule.h"
#include "engine/persist/PersistentData.h"
#include "engine/platform/internal/PlatformModule.h"
#include "engine/ui/internal/UiModule.h"
#include "engine/video/internal/VideoModule.h"

namespace Engine {

void Start() {
    static bool started = false;
    // The flag is set before any module starts, so a nested call returns at once instead of
    // binding everything twice.
    if (started) return;
    started = true;
    // The getter asks for the path at each call instead of capturing today's value.
    DataFolder::Bind({[] { return PersistentData::Path().string(); },
                      [](const std::string& folder) { PersistentData::SetPath(folder); }});
    StartInputModule();
    StartSceneManager();
    StartAsyncInstantiation();
    StartAnimators();
    StartDirectors();
    StartVideoModule();
    StartPlatformModule();
    StartLocalizationModule();
    FrameSteps::Bind(FrameStep::AudioEndFrame, &AudioRuntime::EndFrame);
    StartUiModule();
}

}  // namespace Engine
