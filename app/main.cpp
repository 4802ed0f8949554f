// The zephyn player. Headless it runs the frame loop on simulated time at 1/30 s per frame:
//   zephyn --headless [--frames N | --seconds S] [--data-dir DIR] [--content DIR]
//          [--profile desktop|handheld|console] [--script FILE]
// A script feeds input on simulated time; its "log" checks fail the run with exit code 1.
// Without --headless it opens a window, sends sound to the audio device and paces the same loop by
// the wall clock until the window is closed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioRuntime.h"
#include "engine/backend/headless/InputScript.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/PlatformProfile.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    std::string dataDir;
    std::string contentDir;
    std::string script;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: zephyn [--headless] [--frames N | --seconds S] [--data-dir DIR] [--content DIR]\n"
                 "              [--profile desktop|handheld|console] [--script FILE]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zephyn: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            o.frames = std::strtol(v, nullptr, 10);
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return false;
            o.seconds = std::strtod(v, nullptr);
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--content") {
            const char* v = value("--content");
            if (!v) return false;
            o.contentDir = v;
        } else if (a == "--profile") {
            const char* v = value("--profile");
            if (!v) return false;
            auto profile = Engine::Platform::ParseProfile(v);
            if (!profile) {
                std::fprintf(stderr, "zephyn: unknown profile %s (desktop, handheld or console)\n", v);
                return false;
            }
            Engine::Platform::SetProfile(*profile);
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            o.script = v;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "zephyn: unknown option %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Engine;
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.contentDir.empty()) Assets::SetContentRoot(options.contentDir);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);

    if (!options.headless && !Sdl::StartWindowed()) {
        Debug::LogError("zephyn: cannot open a window here; run with --headless");
        return 1;
    }
    if (!options.headless) {
        // Windowed, sound goes to the device; if it cannot open, the mixer renders offline so the
        // musical clock still moves.
        AudioRuntime::UseDevice(std::make_unique<Sdl::SdlAudioDevice>());
    }

    if (!SceneManager::LoadBuildList("build.json")) return 1;
    if (SceneManager::sceneCountInBuildSettings() == 0) {
        Debug::LogError("build.json lists no scenes");
        return 1;
    }
    SceneManager::LoadScene(0);
    std::unique_ptr<InputScript> script;
    if (!options.script.empty()) script = InputScript::FromFile(options.script);

    // The game caps itself at 30 frames a second; headless, each frame is that long in simulated time.
    const float headlessFrameTime = 1.0f / 30.0f;
    long frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!Application::quitRequested()) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.seconds >= 0 && Time::unscaledTimeAsDouble() >= options.seconds - 1e-9) break;
        float dt = headlessFrameTime;
        if (!options.headless) {
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 30;
            auto next = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // Window events are read before the frame, so this frame's input phase sees them.
        if (!options.headless) Sdl::PumpEvents();
        if (script) {
            script->Update();
            if (script->failed()) {
                Debug::LogError(script->failure());
                Application::Quit(1);
                break;
            }
        }
        Runtime::Step(dt);
        ++frame;
        if (script && script->finished() && options.frames < 0 && options.seconds < 0) break;
    }
    int code = Application::exitCode();
    if (!Application::quitRequested()) Application::Quit(code);
    Runtime::Reset();
    AudioRuntime::Shutdown();
    if (!options.headless) Sdl::Shutdown();
    return code;
}
