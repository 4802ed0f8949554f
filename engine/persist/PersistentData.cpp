/*
 * Works out the per-user data folder: an override wins, then the XDG location, then a path under
 * the home folder. Only Path() creates anything; the other two getters just compute the answer
 * anew on each call. The override is the one piece of shared state, and a mutex guards it.
 */
#include "engine/persist/PersistentData.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {
std::mutex g_mutex;
std::filesystem::path g_override;

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path PersistentData::DefaultPath() {
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "zephyn";
    return HomeFolder() / ".local" / "share" / "zephyn";
}

void PersistentData::SetPath(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    // Made absolute at once, so a relative folder stays put if the process later changes its
    // working directory.
    g_override = folder.empty() ? folder : std::filesystem::absolute(folder);
}

std::filesystem::path PersistentData::Folder() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(g_mutex);
        folder = g_override;
    }
    return folder.empty() ? DefaultPath() : folder;
}

std::filesystem::path PersistentData::Path() {
    const std::filesystem::path folder = Folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories returns false for a folder that already exists, so failure is judged by
    // the error code.
    if (error || !std::filesystem::is_directory(folder))
        throw IOException("Could not create the data folder " + folder.string() + ": " +
                          (error ? error.message() : std::string("not a folder")));
    return folder;
}

}  // namespace Engine
