#pragma once
// An immutable file-system path: a normalised list of names, an optional drive letter and a
// relative-or-absolute flag. Parsing accepts '/' and '\' on every platform, so texts written on
// one platform read the same on another. The value part lives in SPath.cpp; the members that touch
// the disk (through the native file layer) live in SPathFiles.cpp.
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "foundation/save/paths/INativeFileSystem.h"

namespace SimpleIO {

enum class SlashMode { Native = 0, Forward = 1, Backward = 2 };

enum class DeleteMode {
    Normal = 0,  // I/O errors of the delete propagate
    Soft = 1,    // I/O errors of the delete are ignored
};

class SPath {
public:
    using FileFilter = std::function<bool(const SPath&)>;

    static constexpr std::uint32_t prime = 16777619u;
    static constexpr std::uint32_t primeOffset = 2166136261u;
    // The uninitialised path; also what SPath() gives.
    static const SPath Default;

    SPath() = default;
    explicit SPath(const std::string& path);
    // A null text fails with an argument-null error for "path".
    explicit SPath(const char* path);
    // Takes the parts as they are, without normalising; an empty drive letter means none.
    SPath(std::vector<std::string> elements, bool isRelative, std::string driveLetter);

    // The native file layer every disk operation goes through, created on first use with the data
    // folder as its current directory, so relative paths resolve there.
    static INativeFileSystem& FileSystem();
    // The same layer, for work that outlives the call (a queued save keeps it until written).
    static std::shared_ptr<INativeFileSystem> SharedFileSystem();
    // Replaces the native file layer and forgets every cache taken from the old one (special
    // folders, name comparison), so they are read again from the new one.
    static void SetFileSystem(std::shared_ptr<INativeFileSystem> fileSystem);

    // Fails on a null text; success is false for the empty relative path and on a text that does
    // not parse (".." past the root).
    static std::pair<SPath, bool> TryParse(const char* path);
    static std::pair<SPath, bool> TryParse(const std::string& path);

    bool IsInitialized() const { return isInitialized; }
    bool IsRelative() const { return isRelative; }
    bool IsEmpty() const;
    bool IsRoot() const;
    int Depth() const;
    const std::vector<std::string>& Elements() const;
    // The empty text when the path has none.
    const std::string& DriveLetter() const { return driveLetter; }
    std::string FileName() const;
    std::string FileNameWithoutExtension() const;
    std::string ExtensionWithDot() const;
    SPath Parent() const;
    // Parent, its parent and so on, up to and including the first empty path.
    std::vector<SPath> RecursiveParents() const;
    std::string DebuggerDisplay() const { return ToString(); }

    static bool IsWindows();
    static bool IsLinux();
    static bool IsMac();
    static bool IsUnix();
    static SPath CurrentDirectory();
    static SPath HomeDirectory();
    static SPath LocalAppData();
    static SPath CommonAppData();
    static SPath AppData();
    static SPath SystemTemp();

    std::string ToString() const { return ToString(SlashMode::Native); }
    std::string ToString(SlashMode slashMode) const;
    operator std::string() const { return ToString(); }
    std::string InQuotes() const { return InQuotes(SlashMode::Native); }
    std::string InQuotes(SlashMode slashMode) const;
    static std::string WithDot(const std::string& extension);
    static char Slash(SlashMode slashMode);

    bool Equals(const SPath& p) const;
    std::int32_t GetHashCode() const;
    // Orders by the native text forms, so "." and the empty path sort together although they
    // are not equal.
    int CompareTo(const SPath& other) const;
    friend bool operator==(const SPath& a, const SPath& b) { return a.Equals(b); }
    friend bool operator!=(const SPath& a, const SPath& b) { return !a.Equals(b); }
    friend bool operator<(const SPath& a, const SPath& b) { return a.CompareTo(b) < 0; }
    friend std::ostream& operator<<(std::ostream& out, const SPath& path) { return out << path.ToString(); }

    SPath Combine(const SPath& append) const;
    SPath Combine(const std::string& append) const;
    SPath Combine(const std::vector<SPath>& append) const;
    template <class First, class... Rest>
        requires(sizeof...(Rest) > 0)
    SPath Combine(const First& first, const Rest&... rest) const {
        return Combine(std::vector<SPath>{AsPath(first), AsPath(rest)...});
    }
    SPath ChangeExtension(const std::string& extension) const;
    bool HasExtension(const std::vector<std::string>& extensions) const;
    template <class... Texts>
    bool HasExtension(const Texts&... extensions) const {
        return HasExtension(std::vector<std::string>{std::string(extensions)...});
    }
    SPath MakeAbsolute() const;
    SPath MakeRelative() const;
    bool IsChildOf(const SPath& potentialBasePath) const;
    bool IsChildOf(const std::string& potentialBasePath) const;
    SPath RelativeTo(const SPath& path) const;
    SPath GetCommonParent(const SPath& path) const;
    SPath ParentContaining(const SPath& needle) const;
    SPath ParentContaining(const std::string& needle) const;

    void ThrowIfNotInitialized() const;
    void ThrowIfRoot() const;
    void ThrowIfRelative() const;
    template <class T>
    static T* EnsureNotNull(T* value, const std::string& name, const std::string& caller) {
        if (value == nullptr)
            throw Engine::ArgumentNullException(name, "In " + caller + ", '" + name + "' must not be null");
        return value;
    }

    // --- On the disk (every one works on the absolute native text of the path) ---

    static bool AlwaysTrue(const SPath&) { return true; }

    bool Exists() const;
    bool Exists(const std::string& append) const;
    bool Exists(const SPath& append) const;
    bool FileExists() const;
    bool FileExists(const std::string& append) const;
    bool FileExists(const SPath& append) const;
    bool DirectoryExists() const;
    bool DirectoryExists(const std::string& append) const;
    bool DirectoryExists(const SPath& append) const;

    std::vector<std::uint8_t> ReadAllBytes() const;
    std::string ReadAllText() const;
    std::string ReadAllText(const Encoding& encoding) const;
    std::vector<std::string> ReadAllLines() const;
    std::unique_ptr<std::istream> OpenRead() const;
    // Unlike the writers, does not create missing folders.
    std::unique_ptr<std::iostream> OpenWrite(FileMode mode) const;
    // The writers create every missing folder above the file and return the path.
    SPath WriteAllBytes(std::span<const std::uint8_t> contents) const;
    SPath WriteAllBytes(std::span<const std::uint8_t> contents, std::int64_t length) const;
    SPath WriteAllText(const std::string& contents) const;
    SPath WriteAllText(const std::string& contents, const Encoding& encoding) const;
    SPath WriteAllLines(const std::vector<std::string>& contents) const;
    // Appends.
    SPath WriteLines(const std::vector<std::string>& contents) const;
    SPath WriteLine(const std::string& line) const;

    SPath EnsureParentDirectoryExists() const;
    SPath EnsureDirectoryExists(const std::string& append = std::string()) const;
    // Returns the combined path.
    SPath EnsureDirectoryExists(const SPath& append) const;
    SPath CreateDirectory() const;
    SPath CreateDirectory(const std::string& directory) const;
    SPath CreateDirectory(const SPath& directory) const;
    SPath CreateFile() const;
    SPath CreateFile(const std::string& file) const;
    SPath CreateFile(const SPath& file) const;
    SPath FileMustExist() const;
    SPath DirectoryMustExist() const;

    void Delete(DeleteMode deleteMode = DeleteMode::Normal) const;
    void DeleteIfExists(DeleteMode deleteMode = DeleteMode::Normal) const;
    SPath DeleteContents() const;
    void DeleteFiles(bool recurse = false, const FileFilter& filter = {}) const;
    // A folder at dest receives the copy; otherwise dest is the new name. Returns the new path,
    // or Default when the filter refused a single file.
    SPath Copy(const std::string& dest) const;
    SPath Copy(const SPath& dest) const;
    SPath Copy(const std::string& dest, const FileFilter& filter) const;
    SPath Copy(const SPath& dest, const FileFilter& filter) const;
    SPath Move(const std::string& dest) const;
    SPath Move(const SPath& dest) const;
    std::vector<SPath> CopyFiles(const SPath& destination, bool recurse, const FileFilter& filter = {}) const;
    std::vector<SPath> MoveFiles(const SPath& destination, bool recurse, const FileFilter& filter = {}) const;

    // filter is a name pattern with the wildcards * and ?. The const char* overloads keep a
    // literal pattern from converting to the bool of the filter-less forms.
    std::vector<SPath> Files(const std::string& filter, bool recurse = false) const;
    std::vector<SPath> Files(const char* filter, bool recurse = false) const { return Files(std::string(filter), recurse); }
    std::vector<SPath> Files(bool recurse = false) const;
    std::vector<SPath> Directories(const std::string& filter, bool recurse = false) const;
    std::vector<SPath> Directories(const char* filter, bool recurse = false) const {
        return Directories(std::string(filter), recurse);
    }
    std::vector<SPath> Directories(bool recurse = false) const;
    std::vector<SPath> Contents(const std::string& filter, bool recurse = false) const;
    std::vector<SPath> Contents(const char* filter, bool recurse = false) const {
        return Contents(std::string(filter), recurse);
    }
    std::vector<SPath> Contents(bool recurse = false) const;

    // A new, empty folder under the temporary folder.
    static SPath CreateTempDirectory(const std::string& myprefix);
    // A free name under the temporary folder; nothing is created.
    static SPath GetTempFilename(const std::string& myprefix = std::string());

private:
    static SPath AsPath(const SPath& path) { return path; }
    static SPath AsPath(const std::string& path) { return SPath(path); }
    static SPath AsPath(const char* path) { return SPath(path); }
    void Parse(const std::string& path);
    std::string AbsoluteText() const;
    // The absolute form is a root: relative paths can resolve to one too.
    bool IsRootOnDisk() const;
    SPath CopyTo(const SPath& absoluteDestination, const FileFilter& filter) const;

    std::vector<std::string> elements;
    std::string driveLetter;
    bool isInitialized = false;
    bool isRelative = false;
};

}  // namespace SimpleIO

template <>
struct std::hash<SimpleIO::SPath> {
    std::size_t operator()(const SimpleIO::SPath& path) const noexcept {
        return static_cast<std::uint32_t>(path.GetHashCode());
    }
};
