/*
 * Replaces a file by writing a sibling temporary file, flushing it, and renaming it over the
 * target. The target itself is touched only by that rename, so the order of steps in Write
 * matters. Once the temporary file is open, a failed step removes it and throws through Fail with
 * the errno. The folder is synced last, so that the renamed entry reaches the disk too.
 */
#include "engine/persist/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {
namespace {
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw AtomicWriteError(what + " " + path.string() + ": " + std::strerror(error), error);
}

// Makes the rename itself durable; a failure here loses no data, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, so the current folder is opened instead.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all of bytes or fails with the errno of the first failing write.
int WriteFully(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take only a part: if it accepts 60 of 100 bytes, the next round offers the
        // other 40.
        done += static_cast<size_t>(n);
    }
    return 0;
}
}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

void AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       const AtomicWriteOptions& options) {
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && options.createFolders) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) Fail("Could not create the folder", folder, error.value());
    }
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    const std::filesystem::path temp = TemporaryPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Could not create", temp, errno);
    // Callers pass errno as an argument, so it is read before close and unlink can change it.
    auto abandon = [&](const char* what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Fail(what, temp, error);
    };
    // The umask cuts the mode given to open, and a leftover temporary file ignores it, so the old
    // permission bits are set explicitly.
    if (replacing) ::fchmod(fd, old.st_mode & 07777);
    if (options.failAfterBytes) {
        size_t allowed = std::min(*options.failAfterBytes, bytes.size());
        if (int error = WriteFully(fd, bytes.data(), allowed)) abandon("Could not write", error);
        abandon("Could not write", ENOSPC);
    }
    if (int error = WriteFully(fd, bytes.data(), bytes.size())) abandon("Could not write", error);
    if (::fsync(fd) != 0) abandon("Could not flush", errno);
    int closed = ::close(fd);
    // Keeps abandon from closing the same descriptor number a second time.
    fd = -1;
    if (closed != 0) abandon("Could not close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("Could not replace", path, error);
    }
    SyncFolder(folder);
}

}  // namespace Engine
