#pragma once
// The native file layer beneath path values: a thin wrapper over std::filesystem and POSIX that
// refuses relative texts on every disk operation, caches the special folders and platform flags
// (each can be overridden), replaces files atomically and lists trees without looping through
// folder links: a link is followed unless it leads back to the folder being listed or to one
// above it, so a link to a sibling folder lists that folder's files again under the link.
#include <cstddef>
#include <optional>
#include <string>

#include "foundation/save/paths/INativeFileSystem.h"

namespace SimpleIO {

class FileSystem : public INativeFileSystem {
public:
    using RealPathFunc = std::function<std::string(const std::string&)>;

    FileSystem() = default;
    explicit FileSystem(std::string directory);

    // Begins at a root ('/', or a drive on Windows).
    static bool IsPathRooted(const std::string& path);
    // The folder-link resolver, chosen once on first use.
    static const RealPathFunc& GetCompleteRealPath();

    // Makes the next replacing write fail with an I/O error after afterBytes bytes reached the
    // temporary file, as a full disk would. For tests of the atomic-write guarantee.
    void FailNextWrite(std::size_t afterBytes = 0) { _failNextWriteAfterBytes = afterBytes; }

    std::string ChangeExtension(const std::string& path, const std::string& extension) override;
    std::string Combine(const std::string& path1, const std::string& path2) override;
    std::string Combine(const std::string& path1, const std::string& path2, const std::string& path3) override;
    void DirectoryCreate(const std::string& path) override;
    void DirectoryDelete(const std::string& path, bool recursive) override;
    bool DirectoryExists(const std::string& path) override;
    void DirectoryMove(const std::string& source, const std::string& dest) override;
    bool ExistingPathIsDirectory(const std::string& path) override;
    void FileCopy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) override;
    void FileDelete(const std::string& path) override;
    bool FileExists(const std::string& filename) override;
    void FileMove(const std::string& sourceFileName, const std::string& destFileName) override;
    std::vector<std::string> GetDirectories(const std::string& path) override;
    std::vector<std::string> GetDirectories(const std::string& path, const std::string& pattern) override;
    std::vector<std::string> GetDirectories(const std::string& path, const std::string& pattern, SearchOption searchOption) override;
    std::string GetFileNameWithoutExtension(const std::string& fileName) override;
    std::vector<std::string> GetFiles(const std::string& path) override;
    std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) override;
    std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern, SearchOption searchOption) override;
    std::string GetFullPath(const std::string& path) override;
    std::string GetRandomFileName() override;
    std::string GetFolderPath(SpecialFolder folder) override;
    std::unique_ptr<std::istream> OpenRead(const std::string& path) override;
    std::unique_ptr<std::iostream> OpenWrite(const std::string& path, FileMode mode) override;
    std::vector<std::uint8_t> ReadAllBytes(const std::string& path) override;
    std::vector<std::string> ReadAllLines(const std::string& path) override;
    std::string ReadAllText(const std::string& path) override;
    std::string ReadAllText(const std::string& path, const Encoding& encoding) override;
    void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) override;
    void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::int64_t length) override;
    void WriteAllLines(const std::string& path, const std::vector<std::string>& contents) override;
    void WriteAllText(const std::string& path, const std::string& contents) override;
    void WriteAllText(const std::string& path, const std::string& contents, const Encoding& encoding) override;
    void WriteLines(const std::string& path, const std::vector<std::string>& contents) override;
    void WriteLine(const std::string& path, const std::string& line) override;
    std::string Resolve(const std::string& path) override;

    char DirectorySeparatorChar() override;
    std::string TempPath() override;
    std::string CurrentDirectory() override;
    void SetCurrentDirectory(const std::string& value) override;
    std::string HomeDirectory() override;
    void SetHomeDirectory(const std::string& value) override { homeDirectory = value; }
    std::string LocalAppData() override;
    void SetLocalAppData(const std::string& value) override { localAppData = value; }
    std::string CommonAppData() override;
    void SetCommonAppData(const std::string& value) override { commonAppData = value; }
    std::string AppData() override;
    void SetAppData(const std::string& value) override { appData = value; }
    bool IsWindows() override;
    void SetIsWindows(bool value) override { isWindows = value; }
    bool IsLinux() override;
    void SetIsLinux(bool value) override { isLinux = value; }
    bool IsMac() override;
    void SetIsMac(bool value) override { isMac = value; }

private:
    // Writes data to a temporary file beside path, flushes it to disk and renames it over path.
    void ReplaceFile(const std::string& path, std::span<const std::uint8_t> data);
    void AppendToFile(const std::string& path, const std::string& text);
    // chain holds the real folders from the top of the walk down to path, path included.
    void CollectFiles(const std::string& path, const std::string& pattern, std::vector<std::string>& out,
                      std::vector<std::string>& chain);
    void CollectDirectories(const std::string& path, const std::string& pattern, std::vector<std::string>& out,
                            std::vector<std::string>& chain);
    // The real folder behind folder, pushed onto chain; false (nothing pushed) when it is already
    // on it, where walking in would never end.
    bool Enter(const std::string& folder, std::vector<std::string>& chain);
    bool IsUnixLike();

    std::optional<std::string> currentDirectory;
    std::optional<std::string> homeDirectory;
    std::optional<std::string> appData;
    std::optional<std::string> localAppData;
    std::optional<std::string> commonAppData;
    std::optional<bool> isWindows;
    std::optional<bool> isLinux;
    std::optional<bool> isMac;
    std::optional<std::size_t> _failNextWriteAfterBytes;
};

}  // namespace SimpleIO
