#pragma once
// Replaces a file so that a crash or a failed write leaves either the old or the new content,
// never a mix: the bytes go to a temporary file beside it, are flushed to disk, and the temporary
// file is renamed over the old one. Every whole-file write of the game goes through here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/core/Exceptions.h"

namespace Engine {

// A failed atomic write; errorNumber is the system's errno, for callers with their own messages.
class AtomicWriteError : public IOException {
public:
    AtomicWriteError(const std::string& message, int errorNumber) : IOException(message), _error(errorNumber) {}
    int errorNumber() const { return _error; }
    const char* TypeName() const override { return "IOException"; }

private:
    int _error;
};

struct AtomicWriteOptions {
    // Creates missing folders above the file; otherwise a missing folder fails the write.
    bool createFolders = true;
    // For tests: write this many bytes, then fail as a full disk would.
    std::optional<size_t> failAfterBytes;
};

class AtomicFile {
public:
    // The replaced file keeps its permissions. Throws AtomicWriteError on failure; the old file
    // is then untouched and no temporary file is left.
    static void Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      const AtomicWriteOptions& options = {});
    // The temporary file used for path (left behind only by a crash; the next write replaces it).
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace Engine
