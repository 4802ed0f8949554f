// The player's own full-screen switch (F11, Alt+Enter on the window) is stored in the settings, so
// the next start opens the way the player left it; the settings' own changes are not echoed back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "foundation/save/GamePrefs.h"
#include "foundation/settings/GameSettingsHandler.h"

using namespace Engine;
using Zephyn::GameSettingsHandler;

namespace {

class FullScreenSwitch : public Testing::WorldTest {
protected:
    static GameSettingsHandler::ZephynSettings Stored() {
        return GameSettingsHandler::ZephynSettings::Load(GameSettingsHandler::SettingsKey);
    }
};

TEST_F(FullScreenSwitch, ThePlayersSwitchIsStoredWhileTheStoreIsEnabled) {
    GameObject* go = world.Create("Settings");
    GameSettingsHandler* settings = go->AddComponent<GameSettingsHandler>();
    ASSERT_TRUE(Screen::fullScreen()) << "full screen is the stored default";

    Screen::SwitchFullScreen(false);
    EXPECT_FALSE(settings->GameSettings().fullscreenState);
    EXPECT_FALSE(Stored().fullscreenState);
    Screen::SwitchFullScreen(true);
    EXPECT_TRUE(Stored().fullscreenState);

    // The game's own change goes through SetFullScreen and stores nothing by itself.
    Screen::SetFullScreen(false);
    EXPECT_TRUE(Stored().fullscreenState);

    go->SetActive(false);
    Screen::SwitchFullScreen(false);
    EXPECT_TRUE(Stored().fullscreenState) << "a disabled store no longer follows";
}

}  // namespace
