// A window destroyed by another X client ends the run as a lost display does: the quit hooks run,
// the exit code is 1, and nothing touches GL or the window afterwards (it would crash or hang).
// Each case runs in a process of its own, since the window back end is spent afterwards.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OutsideX11.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/content/internal/LogMessage.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

[[noreturn]] void PlayUntilTheWindowIsDestroyed() {
    Testing::TestWorld world;
    Debug::SetEcho(true);
    Sdl::WindowOptions options;
    options.width = 160;
    options.height = 120;
    if (!Sdl::StartWindowed(options)) std::exit(3);
    world.Create("Marker")->AddComponent<LogMessage>()->quitMessage = "the quit hooks ran";
    world.Step();
    if (!SdlTests::DestroyFromOutside(Sdl::Window()->handle())) std::exit(4);
    for (int i = 0; i < 100 && !Application::quitRequested(); ++i) world.Step();
    Sdl::Shutdown();
    std::exit(Application::quitRequested() ? Application::exitCode() : 5);
}

TEST(DisplayLossDeathTest, AWindowDestroyedFromOutsideQuitsWithItsHooksAndCode1) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EXIT(PlayUntilTheWindowIsDestroyed(), testing::ExitedWithCode(1),
                "Window: the display went away; quitting(.|\n)*the quit hooks ran");
}

}  // namespace
