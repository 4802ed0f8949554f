#pragma once
// Application-wide switches and facts: frame-rate cap, background running, platform, data folder,
// memory size, quitting.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace Engine {

enum class RuntimePlatform { LinuxPlayer = 13, LinuxEditor = 16, Android = 11, IPhonePlayer = 8, WindowsPlayer = 2, OSXPlayer = 1, Switch = 32 };

class Application {
public:
    // Frames per second the windowed loop caps itself at; -1 means uncapped.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static bool isEditor();
    static void SetIsEditor(bool editor);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
    // The per-user data folder, created on first use (engine/persist keeps it); settable for
    // tests and by --data-dir.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Asks the player to stop after the current frame; quit hooks run first.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    static Event<>& quitting();
    // Accepted and kept; the headless loaders do not reorder by it.
    static int backgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(int priority);
    // Physical memory in megabytes (SystemInfo::systemMemorySize).
    static int systemMemorySize();
    // Opens an http or https address with the opener the windowed back end installed; any other
    // address (or any address, headless) is logged and refused. Returns whether it was handed on.
    static bool OpenURL(const std::string& url);
    // Whether OpenURL accepts the address: http:// or https://, a host, no blanks or control
    // characters, at most 2048 bytes.
    static bool IsOpenableURL(const std::string& url);
    // The opener for accepted addresses (answers whether it started); empty: none, URLs are refused.
    static void SetURLOpener(std::function<bool(const std::string&)> opener);
    // The last URL given to OpenURL, accepted or not (tests read it).
    static const std::string& lastOpenedURL();
    static void Reset();
};

class SystemInfo {
public:
    // Physical memory in megabytes, from /proc/meminfo.
    static int systemMemorySize();
    static std::string deviceModel();
    static std::string operatingSystem();
    static int processorCount();
};

}  // namespace Engine
