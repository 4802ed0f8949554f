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
    static void OpenURL(const std::string& url);
    // The last URL given to OpenURL (tests read it).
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
