// The zephyn player. Headless it runs the frame loop on simulated time at 1/30 s per frame:
//   zephyn --headless [--frames N | --seconds S] [--data-dir DIR] [--content DIR]
//          [--profile desktop|handheld|console] [--script FILE] [--random-input SEED]
// A script feeds input on simulated time; its "log" checks fail the run with exit code 1.
// Without --headless it opens a window, sends sound to the audio device and paces the same loop by
// the wall clock until the window is closed. Exit codes: 0 after a quit (a closed window, SIGINT,
// SIGTERM, SIGHUP), 1 when the game cannot run or a script check fails, 2 for a bad command line.
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioRuntime.h"
#include "engine/backend/headless/InputScript.h"
#include "engine/backend/headless/RandomInput.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PlatformProfile.h"
#include "engine/render/QualitySettings.h"

namespace {

// Tag for the player's own log lines; script failures are logged without it.
constexpr Engine::LogTag kPlayer{"zephyn"};

// The parsed command line. A negative number means the option was not given, which works because
// the parser refuses negative values. The profile has no field here, since Parse applies it at
// once.
struct Options {
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    // Left empty, the engine keeps its own data path; main only overrides it for a non-empty
    // value.
    std::string dataDir;
    std::string contentDir;
    std::string script;
    // Seed 0 is valid, so main tests for 0 or more and not for a non-zero value.
    long randomSeed = -1;
};

// Shared by the help text on stdout and the unknown-option error on stderr.
constexpr const char* kUsage =
    "usage: zephyn [--headless] [--frames N | --seconds S] [--data-dir DIR] [--content DIR]\n"
    "              [--profile desktop|handheld|console] [--script FILE] [--random-input SEED]\n";

// Names as indented lines of at most 100 columns.
void PrintWrapped(const std::vector<std::string>& names) {
    // Characters already on the current line, counting the one leading space.
    size_t column = 1;
    std::fputs(" ", stdout);
    for (const std::string& name : names) {
        // The 1 is the space printed before the name. At column 94 a name of 5 characters still
        // fits (94 + 1 + 5 = 100), while one of 6 starts a new line.
        if (column + 1 + name.size() > 100) {
            std::fputs("\n ", stdout);
            column = 1;
        }
        std::printf(" %s", name.c_str());
        column += 1 + name.size();
    }
    std::fputs("\n", stdout);
}

// Prints the fixed text, then the key and button names read from the engine's own enums, so those
// two lists follow the enums without an edit here.
void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::fputs(R"(
Plays Zephyn in a window, with sound on the audio device. F11 or Alt+Enter switches full screen.

  --headless          no window and no audio device: the game runs on simulated time, 30 frames a
                      second, as fast as it can; the sound is mixed and dropped
  --frames N          stops after N frames (a whole number above 0)
  --seconds S         stops after S seconds of game time (a number above 0)
  --data-dir DIR      keeps saves and settings in DIR instead of $XDG_DATA_HOME/zephyn
                      (~/.local/share/zephyn)
  --content DIR       reads the game's content from DIR instead of the build's content folder
  --profile NAME      plays as a handheld (the default), desktop or console device
  --script FILE       feeds input from FILE, one command a line (below); a failed check ends
                      the run with exit code 1
  --random-input SEED random touches, drags, pinches, keys, clicks, pad buttons, sticks and screen
                      turns every frame, the same for one seed (a whole number); the resident
                      memory is logged once a simulated minute
  --help, -h          this text

Exit codes: 0 after a quit (the window closed, SIGINT, SIGTERM or SIGHUP), 1 when the game cannot
run (no display, content that does not load, a failed script), 2 for a bad command line.

Script commands, one a line, run in order on simulated time; '#' starts a comment. Every command
that touches a device takes one frame of its own, so a check on the next line sees what it did.
Positions are pixels from the bottom-left corner.
  wait SECONDS                  let simulated time pass
  tap X Y                       finger 0 lands at (X, Y), lifts the next frame
  drag X1 Y1 X2 Y2 [SECONDS]    finger 0 lands, moves evenly each frame (0.25 s default), lifts
  touch ID down|move|up X Y     one finger of several; touch ID cancel
  key NAME [down|up|press]      a keyboard key; press (the default) releases the next frame
  button NAME [down|up|press]   a gamepad button (pad 0)
  stick left|right X Y          a gamepad stick (pad 0); trigger left|right VALUE
  pointer X Y                   moves the mouse; pointer down|up|click [left|right|middle]
  scroll DX DY                  the mouse wheel
  log TEXT                      fails unless a log line since the start contains TEXT
  nolog TEXT                    fails if one does
)",
               stdout);
    std::vector<std::string> keys;
    // Starts at 1, so the enum's value 0 is left out of the list.
    for (int i = 1; i < static_cast<int>(Engine::KeyCode::Count); ++i) {
        const std::string& name = Engine::KeyControlName(static_cast<Engine::KeyCode>(i));
        // Codes without a control name are skipped, as there would be nothing to type after "key".
        if (!name.empty()) keys.push_back(name);
    }
    std::vector<std::string> buttons;
    for (int i = 0; i < static_cast<int>(Engine::GamepadButton::Count); ++i)
        buttons.push_back(Engine::GamepadButtonControlName(static_cast<Engine::GamepadButton>(i)));
    // These short forms are typed by hand, unlike the names above, so a change to them has to be
    // repeated here.
    for (const char* shortForm : {"south", "east", "west", "north", "up", "down", "left", "right"})
        buttons.push_back(shortForm);
    std::fputs("\nKey names (key NAME; display names such as Escape work too):\n", stdout);
    PrintWrapped(keys);
    std::fputs("Button names (button NAME):\n", stdout);
    PrintWrapped(buttons);
    std::printf("Mouse buttons (pointer down|up|click NAME): left right middle\n");
}

// The whole text must be the number; anything else is refused, never read in part.
bool ParseFrames(std::string_view text, long& out) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" leaves end before the x and
    // is refused. Empty and overflowing text set the error. The caller's value is written only on
    // success.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return false;
    out = value;
    return true;
}

// Same whole-text rule as ParseFrames: "0.5" is taken, "1.5s" is not.
bool ParseSeconds(std::string_view text, double& out) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan". A NaN would pass the value <= 0 test, because every
    // ordered comparison with it is false, so isfinite has to catch it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0) return false;
    out = value;
    return true;
}

// Walks the arguments once, left to right, so a repeated option keeps its last value. On false the
// reason is already on stderr and main only has to return 2.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference: taking a value moves the loop past it. Whatever comes next is
        // the value, even if it looks like an option, so "--script --headless" names a file called
        // "--headless".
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
            if (!ParseFrames(v, o.frames)) {
                std::fprintf(stderr, "zephyn: --frames takes a whole number above 0, not \"%s\"\n", v);
                return false;
            }
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return false;
            if (!ParseSeconds(v, o.seconds)) {
                std::fprintf(stderr, "zephyn: --seconds takes a number of seconds above 0, not \"%s\"\n", v);
                return false;
            }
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
            // Takes effect during parsing, so the profile is in place before Engine::Start runs.
            Engine::Platform::SetProfile(*profile);
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            o.script = v;
        } else if (a == "--random-input") {
            const char* v = value("--random-input");
            if (!v) return false;
            long seed = 0;
            auto [end, error] = std::from_chars(v, v + std::strlen(v), seed);
            // Arguments end in a zero byte, so *end is '\0' only when the whole text was the
            // number. A negative seed is refused because below 0 stands for no random input.
            if (error != std::errc() || *end != '\0' || seed < 0) {
                std::fprintf(stderr, "zephyn: --random-input takes a whole number of 0 or more, not \"%s\"\n", v);
                return false;
            }
            o.randomSeed = seed;
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            // Nothing has been started yet, so there is nothing to shut down. Options after --help
            // are not looked at.
            std::exit(0);
        } else {
            std::fprintf(stderr, "zephyn: unknown option %s\n", a.c_str());
            std::fputs(kUsage, stderr);
            return false;
        }
    }
    return true;
}

// A signal asks for the quit a closed window asks for; a second one ends the process at once.
volatile std::sig_atomic_t g_quitSignal = 0;

// Only stores the number, since very little may be done inside a signal handler. The frame loop in
// main reads it and does the logging and the quit.
void OnQuitSignal(int signal) { g_quitSignal = signal; }

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Puts the default action back for the signal just delivered, so a second Ctrl+C still ends a
    // process that is stuck inside a long frame and never gets back to the check in the loop.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Content that does not load ends the run; the line names the content folder and what failed.
bool LoadStartScene() {
    using namespace Engine;
    std::string failure;
    // The order matters: the scene count means something only once the list is loaded, and the
    // startup scene is tried only when there is one. LoadStartupScene gets the string to fill in
    // its own reason.
    if (!SceneManager::LoadBuildList("build.json"))
        failure = "build.json did not load";
    else if (SceneManager::sceneCountInBuildSettings() == 0)
        failure = "build.json lists no scenes";
    else if (SceneManager::LoadStartupScene(failure))
        return true;
    // The overload with an error code does not throw when the path cannot be resolved, so the
    // failure line is still logged.
    std::error_code ignored;
    const std::string folder = std::filesystem::absolute(Assets::ContentRoot(), ignored).string();
    Debug::LogError(kPlayer, "cannot start from the content folder " + folder + ": " + failure);
    return false;
}

}  // namespace

// Sets up in a fixed order (command line, engine, paths, window, sound, script, quality levels,
// start scene), then runs one loop for both modes. The modes differ inside the loop only in how dt
// is found.
int main(int argc, char** argv) {
    using namespace Engine;
    Options options;
    // Returns before the engine starts, so a bad command line leaves nothing to undo.
    if (!Parse(argc, argv, options)) return 2;
    Engine::Start();
    CatchQuitSignals();
    // Has to come before the quality settings and the start scene, which are both looked up under
    // the content root.
    if (!options.contentDir.empty()) Assets::SetContentRoot(options.contentDir);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);

    if (!options.headless && !Sdl::VideoAvailable()) {
        Debug::LogError(kPlayer, "there is no display to open a window on; run with --headless to play without one");
        return 1;
    }
    if (!options.headless && !Sdl::StartWindowed()) {
        Debug::LogError(kPlayer, "cannot open a window here; run with --headless");
        return 1;
    }
    if (!options.headless) {
        // Windowed, sound goes to the device; if it cannot open, the mixer renders offline so the
        // musical clock still moves.
        AudioRuntime::UseDevice(std::make_unique<Sdl::SdlAudioDevice>());
        // Links open in the desktop's browser only when there is a desktop to show them.
        Application::SetURLOpener(&UrlLauncher::XdgOpen);
    }

    // Before anything loads, so the script's log checks see the start scene's lines too.
    std::unique_ptr<InputScript> script;
    // Stays null without --script; the loop and the exit code test the pointer before using it.
    if (!options.script.empty()) script = InputScript::FromFile(options.script);
    // The render set-ups the game switches between (main view with and without ambient occlusion,
    // the intro); a content folder without them runs on the default set-up.
    if (std::filesystem::exists(Assets::FullPath("render/QualitySettings.asset.json")))
        QualitySettings::LoadLevels("render/QualitySettings.asset.json");
    // A failed start does not return here: the loop is skipped, the teardown below still runs and
    // the code becomes 1.
    const bool started = LoadStartScene();
    std::unique_ptr<RandomInput> randomInput;
    if (options.randomSeed >= 0) randomInput = std::make_unique<RandomInput>(static_cast<uint64_t>(options.randomSeed));
    // The next whole minute to report: 1 is due at 60 s, 2 at 120 s.
    long nextMemoryMinute = 1;

    // The game caps itself at 30 frames a second; headless, each frame is that long in simulated time.
    const float headlessFrameTime = 1.0f / 30.0f;
    // Counts finished steps. The limit is tested before a step, so --frames 3 runs exactly three
    // unless something else ends the run first.
    long frame = 0;
    // Taken after loading, so the time spent loading does not end up in the first windowed frame's
    // dt.
    auto last = std::chrono::steady_clock::now();
    while (started && !Application::quitRequested()) {
        // Looked at once a frame, between steps, so a signal never cuts a step in half.
        if (g_quitSignal) {
            // sigabbrev_np gives the name without its prefix, "INT" for SIGINT, hence the "SIG" in
            // front.
            Debug::Log(kPlayer, std::string("quitting on SIG") + sigabbrev_np(g_quitSignal));
            Application::Quit(0);
            break;
        }
        if (options.frames >= 0 && frame >= options.frames) break;
        // Frame times are added up in floating point, so a sum may land a hair under the limit;
        // the small tolerance keeps that from costing an extra frame.
        if (options.seconds >= 0 && Time::unscaledTimeAsDouble() >= options.seconds - 1e-9) break;
        float dt = headlessFrameTime;
        if (!options.headless) {
            // A target that is not positive falls back to 30, which also keeps the division below
            // away from zero. At 60 the period is about 16.7 ms.
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 30;
            auto next = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
            auto now = std::chrono::steady_clock::now();
            // dt is the time really passed, not the period wanted. After a 50 ms frame at 30 fps
            // the sleep returns at once and dt is about 0.05.
            dt = std::chrono::duration<float>(now - last).count();
            // The next deadline counts from now and not from the missed one, so a slow frame is
            // not followed by a burst of short ones.
            last = now;
        }
        if (script) {
            // Input is fed before Step so that the same frame's step can see it. A failed check
            // leaves the loop before that step runs.
            script->Update();
            if (script->failed()) {
                Debug::LogError(script->failure());
                Application::Quit(1);
                break;
            }
        }
        if (randomInput) randomInput->Update();
        Runtime::Step(dt);
        ++frame;
        // Read after the step, so the step that reaches the minute is included. It logs one line
        // at most per frame and then moves on to the next minute.
        if (randomInput && Time::unscaledTimeAsDouble() >= 60.0 * double(nextMemoryMinute) - 1e-9) {
            Debug::Log(kPlayer, "resident " + std::to_string(RandomInput::ResidentKilobytes()) + " kB after " +
                                    std::to_string(nextMemoryMinute * 60) + " s");
            ++nextMemoryMinute;
        }
        // A finished script ends the run only when neither limit was given; with --frames or
        // --seconds the game plays on to the limit. Tested after Step, so the last command's frame
        // is still played.
        if (script && script->finished() && options.frames < 0 && options.seconds < 0) break;
    }
    bool scriptCutShort = false;
    // A script that failed in the loop has been logged already and is left out here. EndOfRun may
    // still turn the script into a failed one, whatever it was that ended the loop.
    if (started && script && !script->failed()) {
        script->EndOfRun();
        scriptCutShort = script->failed();
        if (scriptCutShort) Debug::LogError(script->failure());
    }
    // The || binds tighter than ?:, so either failure gives 1, even when a quit with code 0 was
    // already requested.
    int code = !started || scriptCutShort ? 1 : Application::exitCode();
    // Reached without a quit request when a limit or the script's end stopped the loop; the game
    // then still gets its quit before the teardown.
    if (started && !Application::quitRequested()) Application::Quit(code);
    // Teardown goes backwards through the set-up: the running game, then the sound, then the
    // window system, which only a windowed run has started.
    Runtime::Reset();
    AudioRuntime::Shutdown();
    if (!options.headless) Sdl::Shutdown();
    return code;
}
