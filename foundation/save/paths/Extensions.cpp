/*
 * Applies path operations to whole lists and turns texts into paths. The list calls work in order
 * and stop at the first exception without rolling back, so the paths before it stay deleted,
 * copied or moved. The overloads taking a destination as text convert it and share the SPath
 * versions.
 */
#include "foundation/save/paths/Extensions.h"

#include <random>

namespace SimpleIO {

SPath Extensions::ToSPath(const char* path) {
    return path == nullptr ? SPath::Default : SPath(path);
}

SPath Extensions::ToSPath(const std::string& path) {
    return SPath(path);
}

const std::vector<SPath>& Extensions::Delete(const std::vector<SPath>& paths) {
    for (const SPath& path : paths) path.Delete(DeleteMode::Normal);
    // This is the caller's own vector, not a copy, so a reference kept from a call on a temporary
    // list would dangle.
    return paths;
}

std::vector<SPath> Extensions::Copy(const std::vector<SPath>& paths, const SPath& dest) {
    // Checked before the folder is created, so a refused call leaves the disk untouched.
    if (dest.IsRelative())
        throw Engine::ArgumentException("When copying multiple files, the destination cannot be a relative path");
    dest.EnsureDirectoryExists();
    std::vector<SPath> results;
    // The file name alone decides the target: two sources from different folders with the same
    // name aim at the same destination.
    for (const SPath& path : paths) results.push_back(path.Copy(dest.Combine(path.FileName())));
    return results;
}

std::vector<SPath> Extensions::Copy(const std::vector<SPath>& paths, const std::string& dest) {
    return Copy(paths, SPath(dest));
}

std::vector<SPath> Extensions::Move(const std::vector<SPath>& paths, const SPath& dest) {
    if (dest.IsRelative())
        throw Engine::ArgumentException("When moving multiple files, the destination cannot be a relative path");
    dest.EnsureDirectoryExists();
    std::vector<SPath> results;
    for (const SPath& path : paths) results.push_back(path.Move(dest.Combine(path.FileName())));
    return results;
}

std::vector<SPath> Extensions::Move(const std::vector<SPath>& paths, const std::string& dest) {
    return Move(paths, SPath(dest));
}

std::vector<std::string> Extensions::InQuotes(const std::vector<SPath>& paths, SlashMode forward) {
    std::vector<std::string> quoted;
    for (const SPath& path : paths) quoted.push_back(path.InQuotes(forward));
    return quoted;
}

SPath Extensions::Resolve(const SPath& path) {
    // The initialized test comes first so that Exists() is not asked of an uninitialized path.
    if (!path.IsInitialized() || !path.Exists()) return path;
    INativeFileSystem& fileSystem = SPath::FileSystem();
    std::string text = fileSystem.GetFullPath(path.MakeAbsolute().ToString());
    // Links are followed on Unix alone; elsewhere the result is the full path.
    if (SPath::IsUnix()) text = fileSystem.Resolve(text);
    return ToSPath(text);
}

SPath Extensions::CreateTempDirectory(const SPath& baseDir, const std::string& myprefix) {
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> next(0, 2147483646);
    // Draws again while the name is taken. Prefix "save" and draw 42 give the candidate save_42
    // under baseDir.
    for (;;) {
        SPath candidate = baseDir.Combine(myprefix + "_" + std::to_string(next(random)));
        if (!candidate.Exists()) return candidate.CreateDirectory();
    }
}

}  // namespace SimpleIO
