/*
 * Keeps the application-wide switches in one function-local state that the static accessors read
 * and write. The data folder has its own state: a path chosen early waits there until Bind
 * supplies the functions that handle it. Quitting runs the quitting event and then the lifecycle
 * quit hooks, while opening a URL passes the address check before it reaches the installed opener.
 * Memory size and processor count come from the running system.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/internal/DataFolder.h"
#include "engine/core/internal/Lifecycle.h"

namespace Engine {
namespace {
struct AppState {
    int targetFrameRate = -1;
    bool runInBackground = true;
    bool isEditor = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool quitRequested = false;
    int exitCode = 0;
    std::string lastUrl;
    std::function<bool(const std::string&)> urlOpener;
    int loadingPriority = 1;
};
AppState& S() {
    static AppState s;
    return s;
}
Event<>& QuitEvent() {
    static Event<> e;
    return e;
}
// Separate from AppState, so Application::Reset leaves the binding and a waiting path in place.
struct DataFolderState {
    DataFolderBinding binding;
    // Chosen before the binding existed.
    bool pending = false;
    std::string pendingPath;
};
DataFolderState& D() {
    static DataFolderState d;
    return d;
}
}  // namespace

void DataFolder::Bind(DataFolderBinding binding) {
    DataFolderState& d = D();
    d.binding = binding;
    // Hands over a path set before the binding existed, then clears it so that a later Bind does
    // not apply it again. Without a setPath function the path stays pending.
    if (d.pending && d.binding.setPath) {
        d.binding.setPath(d.pendingPath);
        d.pending = false;
        d.pendingPath.clear();
    }
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::runInBackground() { return S().runInBackground; }
void Application::SetRunInBackground(bool run) { S().runInBackground = run; }
bool Application::isEditor() { return S().isEditor; }
void Application::SetIsEditor(bool editor) { S().isEditor = editor; }
RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
bool Application::isMobilePlatform() {
    return S().platform == RuntimePlatform::Android || S().platform == RuntimePlatform::IPhonePlayer;
}
std::string Application::persistentDataPath() {
    const DataFolderState& d = D();
    if (d.binding.path) return d.binding.path();
    // Before a binding supplies a path function this is the path set so far, or an empty string
    // when none was set.
    return d.pendingPath;
}
void Application::SetPersistentDataPath(const std::string& path) {
    DataFolderState& d = D();
    if (d.binding.setPath) {
        d.binding.setPath(path);
        return;
    }
    d.pending = true;
    d.pendingPath = path;
}

void Application::Quit(int exitCode) {
    // The flag is set before the hooks run, so a hook that calls Quit again returns here and the
    // hooks do not repeat. The first call's exit code is the one kept.
    if (S().quitRequested) return;
    S().quitRequested = true;
    S().exitCode = exitCode;
    QuitEvent().Invoke();
    Lifecycle::RunApplicationQuit();
}
bool Application::quitRequested() { return S().quitRequested; }
int Application::exitCode() { return S().exitCode; }
Event<>& Application::quitting() { return QuitEvent(); }
int Application::systemMemorySize() { return SystemInfo::systemMemorySize(); }
int Application::backgroundLoadingPriority() { return S().loadingPriority; }
void Application::SetBackgroundLoadingPriority(int priority) { S().loadingPriority = priority; }
bool Application::IsOpenableURL(const std::string& url) {
    constexpr size_t kMaxUrlBytes = 2048;
    if (url.size() > kMaxUrlBytes) return false;
    std::string lower;
    for (char c : url) {
        // The cast to unsigned char comes first because std::tolower is undefined for negative
        // values other than EOF, which bytes above 0x7f can be where char is signed.
        const auto u = static_cast<unsigned char>(c);
        // Blanks and control characters could split the address or hide a second one.
        if (u <= 0x20 || u == 0x7f) return false;
        lower.push_back(static_cast<char>(std::tolower(u)));
    }
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (lower.rfind(prefix, 0) == 0 && lower.size() > prefix.size() && lower[prefix.size()] != '/') return true;
    }
    return false;
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) { S().urlOpener = std::move(opener); }

bool Application::OpenURL(const std::string& url) {
    // Recorded before the checks, so refused addresses are remembered too.
    S().lastUrl = url;
    if (!IsOpenableURL(url)) {
        Debug::LogWarning("Refusing to open URL (only http and https addresses open): " + url);
        return false;
    }
    if (!S().urlOpener) {
        Debug::Log("Not opening URL without a window: " + url);
        return false;
    }
    Debug::Log("Opening URL: " + url);
    if (S().urlOpener(url)) return true;
    Debug::LogWarning("Could not open URL: " + url);
    return false;
}
const std::string& Application::lastOpenedURL() { return S().lastUrl; }
void Application::Reset() {
    // Also drops the URL opener, the quit request and the exit code; the next line removes the
    // quitting listeners.
    S() = AppState{};
    QuitEvent().Clear();
}

int SystemInfo::systemMemorySize() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    // Reads triples such as "MemTotal: 16384000 kB", which gives 16384000 / 1024 = 16000. A file
    // that cannot be opened ends the loop at once and gives 0.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return 0;
}
std::string SystemInfo::deviceModel() { return "PC"; }
std::string SystemInfo::operatingSystem() { return "Linux"; }
int SystemInfo::processorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }

}  // namespace Engine
