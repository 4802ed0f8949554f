#pragma once
// Helpers over path values: turning texts into paths, and deleting, copying and moving several
// paths at once.
#include <string>
#include <vector>

#include "foundation/save/paths/SPath.h"

namespace SimpleIO {

class Extensions {
public:
    // Default for a null text.
    static SPath ToSPath(const char* path);
    static SPath ToSPath(const std::string& path);

    // Deletes in order; the first error stops the walk. Returns paths.
    static const std::vector<SPath>& Delete(const std::vector<SPath>& paths);
    // Copies or moves each path into the absolute folder dest (created when missing).
    static std::vector<SPath> Copy(const std::vector<SPath>& paths, const SPath& dest);
    static std::vector<SPath> Copy(const std::vector<SPath>& paths, const std::string& dest);
    static std::vector<SPath> Move(const std::vector<SPath>& paths, const SPath& dest);
    static std::vector<SPath> Move(const std::vector<SPath>& paths, const std::string& dest);
    static std::vector<std::string> InQuotes(const std::vector<SPath>& paths, SlashMode forward);
    // The real, absolute path behind an existing path; any other path unchanged.
    static SPath Resolve(const SPath& path);
    static SPath CreateTempDirectory(const SPath& baseDir, const std::string& myprefix);
};

}  // namespace SimpleIO
