/*
 * Spawns the opener found on the PATH and reaps it in the background.
 */
#include "engine/platform/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

extern char** environ;

namespace Engine {

bool UrlLauncher::XdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // An exited child stays a zombie until waited for; the detached thread waits so the caller
    // need not.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace Engine
