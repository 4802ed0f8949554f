#include "engine/persist/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw IOException(what + " " + path.string() + ": " + std::strerror(error));
}

// Makes the rename itself durable; a failure here loses no data, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

void AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) throw IOException("Could not create the folder " + folder.string() + ": " + error.message());
    }
    const std::filesystem::path temp = TemporaryPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Could not create", temp, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail("Could not write", temp, error);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail("Could not flush", temp, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("Could not close", temp, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("Could not replace", path, error);
    }
    SyncFolder(folder);
}

}  // namespace Engine
