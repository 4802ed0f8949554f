#pragma once
// Replaces a file so that a crash or a failed write leaves either the old or the new content,
// never a mix: the bytes go to a temporary file beside it, are flushed to disk, and the temporary
// file is renamed over the old one.
#include <cstdint>
#include <filesystem>
#include <span>

namespace Engine {

class AtomicFile {
public:
    // Creates missing folders above path. Throws IOException on failure; the old file is then untouched.
    static void Write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    // The temporary file used for path (left behind only by a crash; the next write reuses it).
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace Engine
