/*
 * Carries out file and folder operations on the real disk and turns system errors into the path
 * layer's exceptions. Reading, writing, copying, moving and deleting begin by refusing an unrooted
 * path. Whole-file writes and copies meet in ReplaceFile, which hands the bytes to the atomic
 * writer, while WriteLine and WriteLines append through a file descriptor. Recursive listings
 * carry a chain of the real folders above them so that a link cannot send them round in circles.
 * The object keeps looked-up home and application-data folders, an optional current directory and
 * platform overrides, which later calls consult.
 */
#include "foundation/save/paths/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/persist/AtomicFile.h"
#include "foundation/save/paths/PathExceptions.h"
#include "foundation/save/paths/SPath.h"

namespace fs = std::filesystem;

namespace SimpleIO {

namespace {

// Looks at the text alone, before any disk access, so a relative path is refused instead of being
// resolved against the process's current folder.
void RequireRooted(const char* operation, const std::string& path, const char* paramName) {
    if (!FileSystem::IsPathRooted(path))
        throw Engine::ArgumentException(std::string(operation) + " requires a rooted path but got " + path, paramName);
}

// With the error_code overload a folder that cannot be examined answers false instead of throwing.
// A link to a folder counts as one.
bool FolderExists(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

// A missing entry is reported as a missing folder when the folder that should hold it is gone
// too, so callers can tell "no such file" from "no such place".
[[noreturn]] void ThrowNotFound(const std::string& path, bool isFolder) {
    if (isFolder || !FolderExists(fs::path(path).parent_path()))
        throw DirectoryNotFoundException("Could not find a part of the path '" + path + "'.");
    throw FileNotFoundException("Could not find file '" + path + "'.");
}

// Callers pass errno as an argument so that it is captured before the string work below can change
// it. isFolder matters for ENOENT alone, where it forces the missing-folder exception.
[[noreturn]] void ThrowIO(int error, const std::string& path, bool isFolder = false) {
    if (error == ENOENT) ThrowNotFound(path, isFolder);
    if (error == EEXIST) throw Engine::IOException("The file '" + path + "' already exists.");
    throw Engine::IOException(std::generic_category().message(error) + " : '" + path + "'");
}

[[noreturn]] void ThrowIO(const std::error_code& ec, const std::string& path, bool isFolder = false) {
    ThrowIO(ec.value(), path, isFolder);
}

// Follows links, so a link whose target is gone looks missing. Errors are folded into the returned
// status instead of being thrown.
fs::file_status StatusOf(const std::string& path) {
    std::error_code ec;
    return fs::status(path, ec);
}

// Looks at the link itself, so a dangling link is still seen. Deleting and moving need this view,
// and so do the checks that a destination is free.
fs::file_status LinkStatusOf(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec);
}

// Wildcards * (any run) and ? (one character), matched against a whole name.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // starP is the last * seen and starN the position in name where the run it covers ends.
    // Keeping just the latest star is enough: whatever an earlier one matched can stay as it is.
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star swallows one more character and matching restarts behind
            // it. For "save1.qzv" against "*.qzv" the run grows from empty to "save1", after which
            // ".qzv" matches to the end.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, and trailing stars may match nothing; other leftovers mean no match, so
    // "save?" does not fit "save".
    return p == pattern.size();
}

// The names directly in path, folders or non-folders, matching pattern, sorted so that listings
// are the same on every run.
std::vector<std::string> ListNames(const std::string& path, const std::string& pattern, bool folders) {
    std::error_code ec;
    // A missing path and a path that is not a folder are both reported as a missing folder.
    if (!fs::is_directory(path, ec)) ThrowNotFound(path, true);
    fs::directory_iterator it(path, ec);
    if (ec) ThrowIO(ec, path, true);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::error_code statusError;
        // Follows links: a link to a folder is listed with the folders, while a dangling link
        // fails the test and is listed with the files.
        bool isFolder = entry.is_directory(statusError);
        if (isFolder != folders) continue;
        std::string name = entry.path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. Each request
// is capped at 1 GiB because systems limit the size of a single write.
void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, std::min<std::size_t>(size, 1u << 30));
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            ThrowIO(errno, path);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The last line is ended too: "a" and "b" give "a\nb\n", and an empty list gives an empty text.
// ReadAllLines returns the same list as long as no line contains a break itself.
std::string TextToLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

// CurrentDirectory() answers with this folder from then on instead of asking the process.
FileSystem::FileSystem(std::string directory) : currentDirectory(std::move(directory)) {}

bool FileSystem::IsPathRooted(const std::string& path) {
#ifdef _WIN32
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    // A colon in second place is enough, so "C:" and "C:save" count as rooted too.
    return path.size() >= 2 && path[1] == ':';
#else
    return !path.empty() && path[0] == '/';
#endif
}

const FileSystem::RealPathFunc& FileSystem::GetCompleteRealPath() {
    // Chosen once, on the first call, and shared by every FileSystem object.
    static const RealPathFunc resolver = []() -> RealPathFunc {
#ifdef _WIN32
        return [](const std::string& path) { return path; };
#else
        return [](const std::string& path) {
            char* real = ::realpath(path.c_str(), nullptr);
            // A path that cannot be resolved, such as one that does not exist yet, comes back
            // unchanged rather than as an error.
            if (real == nullptr) return path;
            std::string answer(real);
            // realpath allocates the buffer with malloc when given a null one, so it must be
            // released with free after the copy.
            std::free(real);
            return answer;
        };
#endif
    }();
    return resolver;
}

std::string FileSystem::ChangeExtension(const std::string& path, const std::string& extension) {
    std::size_t nameStart = path.find_last_of(DirectorySeparatorChar() == '/' ? "/" : "/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.rfind('.');
    // A dot counts only inside the last name: "/a.b/save" with "qzv" becomes "/a.b/save.qzv",
    // while "/a/save.tmp" becomes "/a/save.qzv". The extension may come with or without its dot;
    // an empty one leaves a bare dot at the end.
    std::string stem = (dot != std::string::npos && dot >= nameStart) ? path.substr(0, dot) : path;
    if (!extension.empty() && extension[0] == '.') return stem + extension;
    return stem + "." + extension;
}

std::string FileSystem::Combine(const std::string& path1, const std::string& path2) {
    if (path2.empty()) return path1;
    // A rooted second path replaces the first instead of being appended: "/data" and "/tmp/x" give
    // "/tmp/x".
    if (path1.empty() || IsPathRooted(path2)) return path2;
    char last = path1.back();
    // Also accepts '/' where the separator is '\\', so no second separator is added.
    if (last == DirectorySeparatorChar() || last == '/') return path1 + path2;
    return path1 + DirectorySeparatorChar() + path2;
}

std::string FileSystem::Combine(const std::string& path1, const std::string& path2, const std::string& path3) {
    return Combine(Combine(path1, path2), path3);
}

void FileSystem::DirectoryCreate(const std::string& path) {
    RequireRooted("DirectoryCreate", path, "path");
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome decides, not the error code: a folder that already exists is a success. ENOTDIR
    // stands in when no error was reported and there is still no folder.
    if (!fs::is_directory(path)) ThrowIO(ec ? ec.value() : ENOTDIR, path, true);
}

void FileSystem::DirectoryDelete(const std::string& path, bool recursive) {
    RequireRooted("DirectoryDelete", path, "path");
    std::error_code ec;
    fs::file_status link = LinkStatusOf(path);
    // Must come before the folder handling below, which judges the link status and would refuse a
    // link as not being a folder. A link that is dangling or leads to a file is reported as a
    // missing folder.
    if (fs::is_symlink(link)) {
        // A link to a folder goes, never what it points at.
        if (!fs::is_directory(StatusOf(path))) ThrowNotFound(path, true);
        fs::remove(path, ec);
        if (ec) ThrowIO(ec, path, true);
        return;
    }
    if (!fs::exists(link)) ThrowNotFound(path, true);
    if (!fs::is_directory(link)) throw Engine::IOException("The directory name is invalid. : '" + path + "'");
    // Without recursive, a folder that still has entries makes remove fail, and the error is
    // thrown below.
    if (recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec) ThrowIO(ec, path, true);
}

bool FileSystem::DirectoryExists(const std::string& path) {
    RequireRooted("DirectoryExists", path, "path");
    return fs::is_directory(StatusOf(path));
}

void FileSystem::DirectoryMove(const std::string& source, const std::string& dest) {
    RequireRooted("DirectoryMove", source, "source");
    RequireRooted("DirectoryMove", dest, "dest");
    if (!fs::is_directory(StatusOf(source))) ThrowNotFound(source, true);
    // Needed because rename would silently replace an existing empty folder. The link status makes
    // a dangling link count as taken as well.
    if (fs::exists(LinkStatusOf(dest)))
        throw Engine::IOException("Cannot create '" + dest + "' because a file or directory with the same name already exists.");
    // Unlike FileMove there is no copying fallback, so a move to another file system fails here.
    if (::rename(source.c_str(), dest.c_str()) != 0) ThrowIO(errno, dest, true);
}

bool FileSystem::ExistingPathIsDirectory(const std::string& path) {
    // Takes unrooted paths too; the system resolves those against the process's current folder.
    return fs::is_directory(StatusOf(path));
}

void FileSystem::FileCopy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
    RequireRooted("FileCopy", sourceFileName, "sourceFileName");
    RequireRooted("FileCopy", destFileName, "destFileName");
    // Follows links, so copying a link copies the contents of the file it points at.
    fs::file_status source = StatusOf(sourceFileName);
    if (!fs::exists(source)) ThrowNotFound(sourceFileName, false);
    if (fs::is_directory(source)) throw Engine::IOException("The source is a directory : '" + sourceFileName + "'");
    if (!overwrite && fs::exists(LinkStatusOf(destFileName)))
        throw Engine::IOException("The file '" + destFileName + "' already exists.");
    // Save files are small: copying through memory lets the copy share the atomic replace.
    ReplaceFile(destFileName, ReadAllBytes(sourceFileName));
}

void FileSystem::FileDelete(const std::string& path) {
    RequireRooted("FileDelete", path, "path");
    fs::file_status link = LinkStatusOf(path);
    // Deleting a file that is not there succeeds quietly as long as its folder exists; a missing
    // folder is an error.
    if (!fs::exists(link) && !fs::is_symlink(link)) {
        if (!FolderExists(fs::path(path).parent_path())) ThrowNotFound(path, true);
        return;
    }
    // Judged by the link status, so a link to a folder passes and the link itself is removed
    // below.
    if (fs::is_directory(link)) throw Engine::IOException("Access to the path '" + path + "' is denied.");
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) ThrowIO(ec, path);
}

bool FileSystem::FileExists(const std::string& filename) {
    RequireRooted("FileExists", filename, "filename");
    fs::file_status status = StatusOf(filename);
    // Anything that is not a folder counts as a file. A dangling link answers false.
    return fs::exists(status) && !fs::is_directory(status);
}

void FileSystem::FileMove(const std::string& sourceFileName, const std::string& destFileName) {
    RequireRooted("FileMove", sourceFileName, "sourceFileName");
    RequireRooted("FileMove", destFileName, "destFileName");
    // The link status is used because rename moves a link itself, even a dangling one.
    fs::file_status source = LinkStatusOf(sourceFileName);
    if (!fs::exists(source) && !fs::is_symlink(source)) ThrowNotFound(sourceFileName, false);
    if (fs::is_directory(source)) throw Engine::IOException("The source is a directory : '" + sourceFileName + "'");
    // rename(2) replaces an existing destination in one step, so there is never a moment
    // without either the old or the new file.
    if (::rename(sourceFileName.c_str(), destFileName.c_str()) == 0) return;
    // EXDEV means the two paths lie on different file systems, which rename cannot cross. The
    // contents are then copied and the source removed, in that order, so a failed write leaves the
    // source in place.
    if (errno != EXDEV) ThrowIO(errno, destFileName);
    ReplaceFile(destFileName, ReadAllBytes(sourceFileName));
    std::error_code ec;
    fs::remove(sourceFileName, ec);
    // At this point the destination is complete, so a failure here leaves both files on disk.
    if (ec) ThrowIO(ec, sourceFileName);
}

std::vector<std::string> FileSystem::GetDirectories(const std::string& path) {
    return GetDirectories(path, "*");
}

std::vector<std::string> FileSystem::GetDirectories(const std::string& path, const std::string& pattern) {
    RequireRooted("GetDirectories", path, "path");
    std::vector<std::string> result;
    for (const std::string& name : ListNames(path, pattern, true)) result.push_back(Combine(path, name));
    return result;
}

std::vector<std::string> FileSystem::GetDirectories(const std::string& path, const std::string& pattern,
                                                    SearchOption searchOption) {
    RequireRooted("GetDirectories", path, "path");
    if (searchOption != SearchOption::AllDirectories) return GetDirectories(path, pattern);
    std::vector<std::string> result;
    std::vector<std::string> chain;
    // Puts the starting folder on the chain, so that a link below leading back to it is
    // recognised.
    Enter(path, chain);
    CollectDirectories(path, pattern, result, chain);
    return result;
}

void FileSystem::CollectDirectories(const std::string& path, const std::string& pattern, std::vector<std::string>& out,
                                    std::vector<std::string>& chain) {
    for (const std::string& folder : GetDirectories(path)) {
        // Added before Enter is asked, so a link that loops back is still listed, just not walked.
        // The pattern filters the results, not the descent: folders below one that does not match
        // are searched too.
        if (MatchesPattern(fs::path(folder).filename().string(), pattern)) out.push_back(folder);
        if (!Enter(folder, chain)) continue;
        CollectDirectories(folder, pattern, out, chain);
        // Takes off what Enter added, so the chain holds just the branch being walked and the same
        // real folder may be visited again through a sibling.
        chain.pop_back();
    }
}

std::string FileSystem::GetFileNameWithoutExtension(const std::string& fileName) {
    std::size_t nameStart = fileName.find_last_of(DirectorySeparatorChar() == '/' ? "/" : "/\\");
    std::string name = nameStart == std::string::npos ? fileName : fileName.substr(nameStart + 1);
    // Cuts at the last dot alone: "save.qzv.legacy" gives "save.qzv", and ".config" gives an empty
    // text.
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> FileSystem::GetFiles(const std::string& path) {
    return GetFiles(path, "*");
}

std::vector<std::string> FileSystem::GetFiles(const std::string& path, const std::string& pattern) {
    RequireRooted("GetFiles", path, "path");
    std::vector<std::string> result;
    for (const std::string& name : ListNames(path, pattern, false)) result.push_back(Combine(path, name));
    return result;
}

std::vector<std::string> FileSystem::GetFiles(const std::string& path, const std::string& pattern,
                                              SearchOption searchOption) {
    RequireRooted("GetFiles", path, "path");
    if (searchOption != SearchOption::AllDirectories) return GetFiles(path, pattern);
    std::vector<std::string> result;
    std::vector<std::string> chain;
    Enter(path, chain);
    CollectFiles(path, pattern, result, chain);
    return result;
}

void FileSystem::CollectFiles(const std::string& path, const std::string& pattern, std::vector<std::string>& out,
                              std::vector<std::string>& chain) {
    // A folder's own files come before those of its subfolders. The pattern applies to file names;
    // subfolders are walked whatever they are called.
    for (std::string& file : GetFiles(path, pattern)) out.push_back(std::move(file));
    for (const std::string& folder : GetDirectories(path)) {
        if (!Enter(folder, chain)) continue;
        CollectFiles(folder, pattern, out, chain);
        chain.pop_back();
    }
}

// True means folder was pushed onto chain and the caller must pop it after the walk; on false the
// chain is unchanged.
bool FileSystem::Enter(const std::string& folder, std::vector<std::string>& chain) {
    // Folders are compared by the real folder they reach. Only a link back to the folder being
    // walked, or to one above it, is skipped: any other link (to a sibling, say) is a folder like
    // the rest, and its files are listed under the link's name.
    std::string real = IsUnixLike() ? Resolve(folder) : folder;
    if (std::find(chain.begin(), chain.end(), real) != chain.end()) return false;
    chain.push_back(std::move(real));
    return true;
}

std::string FileSystem::GetFullPath(const std::string& path) {
    std::error_code ec;
    // Works on the text without following links or needing the path to exist: "/a/b/../c/" ends up
    // as "/a/c". A relative path is completed from the process's current folder, not from the
    // currentDirectory member.
    fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec) ThrowIO(ec, path);
    std::string text = full.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string FileSystem::GetRandomFileName() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::random_device device;
    // The bounds match the 32 characters of the alphabet. Position 8 is the dot, so a name has
    // eight characters, a dot and three more.
    std::uniform_int_distribution<int> pick(0, 31);
    std::string name;
    for (int i = 0; i < 12; ++i) name += i == 8 ? '.' : alphabet[pick(device)];
    return name;
}

std::string FileSystem::GetFolderPath(SpecialFolder folder) {
    // The variable is used only when it holds a rooted path; unset, empty or relative, it gives
    // way to the fallback under the home folder.
    auto fromEnvironment = [this](const char* variable, const char* fallback) {
        const char* value = std::getenv(variable);
        if (value != nullptr && IsPathRooted(value)) return std::string(value);
        return Combine(HomeDirectory(), fallback);
    };
    switch (folder) {
        case SpecialFolder::ApplicationData:
            // Looked up on first use and then kept, so later changes to the environment are not
            // noticed by this object.
            if (!appData) appData = IsMac() ? Combine(HomeDirectory(), "Library", "Preferences")
                                            : fromEnvironment("XDG_CONFIG_HOME", ".config");
            return *appData;
        case SpecialFolder::LocalApplicationData:
            if (!localAppData)
                localAppData = IsMac() ? Combine(HomeDirectory(), "Library", "Application Support")
                                       : fromEnvironment("XDG_DATA_HOME", ".local/share");
            return *localAppData;
        case SpecialFolder::CommonApplicationData:
            if (!commonAppData) {
                if (IsWindows()) {
                    const char* programData = std::getenv("ProgramData");
                    commonAppData = programData != nullptr ? programData : "C:\\ProgramData";
                } else {
                    // Outside Windows there is no separate shared folder here; the per-user
                    // application data folder is used for both.
                    commonAppData = GetFolderPath(SpecialFolder::ApplicationData);
                }
            }
            return *commonAppData;
        default:
            // An unhandled folder kind gives an empty text, not an exception.
            return std::string();
    }
}

std::unique_ptr<std::istream> FileSystem::OpenRead(const std::string& path) {
    RequireRooted("OpenRead", path, "path");
    fs::file_status status = StatusOf(path);
    if (!fs::exists(status)) ThrowNotFound(path, false);
    // On Unix a file stream can open a folder and fail only at the first read, so folders are
    // refused up front.
    if (fs::is_directory(status)) throw Engine::IOException("Access to the path '" + path + "' is denied.");
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*stream) ThrowIO(errno, path);
    return stream;
}

std::unique_ptr<std::iostream> FileSystem::OpenWrite(const std::string& path, FileMode mode) {
    RequireRooted("OpenWrite", path, "path");
    // The parent folder is not created in any mode, not even those that create the file.
    if (!FolderExists(fs::path(path).parent_path())) ThrowNotFound(path, true);
    fs::file_status status = StatusOf(path);
    bool exists = fs::exists(status);
    if (fs::is_directory(status)) throw Engine::IOException("Access to the path '" + path + "' is denied.");
    std::ios::openmode openMode = std::ios::binary | std::ios::in | std::ios::out;
    switch (mode) {
        case FileMode::CreateNew:
            if (exists) throw Engine::IOException("The file '" + path + "' already exists.");
            // With in and out, trunc is also what makes the stream create a missing file.
            openMode |= std::ios::trunc;
            break;
        case FileMode::Create:
            openMode |= std::ios::trunc;
            break;
        case FileMode::Open:
            if (!exists) ThrowNotFound(path, false);
            break;
        case FileMode::OpenOrCreate:
            // Opening with in and out but no trunc fails on a missing file, so an empty one is
            // made first; existing contents stay as they are.
            if (!exists) std::ofstream(path, std::ios::binary).close();
            break;
        case FileMode::Truncate:
            if (!exists) ThrowNotFound(path, false);
            openMode |= std::ios::trunc;
            break;
        case FileMode::Append:
            // Replaces the whole mode, dropping in: the stream can only write, writes go to the
            // end, and a missing file is created.
            openMode = std::ios::binary | std::ios::out | std::ios::app;
            break;
    }
    auto stream = std::make_unique<std::fstream>(path, openMode);
    // The standard streams do not promise to set errno, so EACCES stands in when it is zero.
    if (!*stream) ThrowIO(errno ? errno : EACCES, path);
    return stream;
}

std::vector<std::uint8_t> FileSystem::ReadAllBytes(const std::string& path) {
    RequireRooted("ReadAllBytes", path, "path");
    fs::file_status status = StatusOf(path);
    if (!fs::exists(status)) ThrowNotFound(path, false);
    if (fs::is_directory(status)) throw Engine::IOException("Access to the path '" + path + "' is denied.");
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowIO(errno ? errno : EACCES, path);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. The buffer iterators deliver raw bytes, without skipping whitespace.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowIO(EIO, path);
    return bytes;
}

std::vector<std::string> FileSystem::ReadAllLines(const std::string& path) {
    RequireRooted("ReadAllLines", path, "path");
    std::string text = ReadAllText(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // LF, CR and CR LF each end a line. In "a\r\nb\n" the CR at 1 yields "a" and start becomes 3;
    // the LF at 4 yields "b" and start becomes 5, the end of the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own, but a final break adds no empty one. An
    // empty file gives no lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string FileSystem::ReadAllText(const std::string& path) {
    RequireRooted("ReadAllText", path, "path");
    std::vector<std::uint8_t> bytes = ReadAllBytes(path);
    // UTF-8 passes through as it is; only a UTF-16 file needs converting.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string(bytes.begin() + 3, bytes.end());
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Encoding::Unicode().GetString(std::span(bytes).subspan(2));
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Encoding::BigEndianUnicode().GetString(std::span(bytes).subspan(2));
    // Bytes without a mark are returned unchecked, so invalid UTF-8 stays in the string. The
    // overload with an encoding decodes it and puts U+FFFD in its place.
    return std::string(bytes.begin(), bytes.end());
}

std::string FileSystem::ReadAllText(const std::string& path, const Encoding& encoding) {
    RequireRooted("ReadAllText", path, "path");
    return Encoding::DecodeFile(ReadAllBytes(path), encoding);
}

void FileSystem::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    RequireRooted("WriteAllBytes", path, "path");
    ReplaceFile(path, bytes);
}

void FileSystem::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::int64_t length) {
    RequireRooted("WriteAllBytes", path, "path");
    // Runs before ReplaceFile, so a bad length leaves the file untouched. A length equal to the
    // size writes everything, and 0 writes an empty file.
    if (length < 0 || static_cast<std::uint64_t>(length) > bytes.size())
        throw Engine::ArgumentOutOfRangeException("length");
    ReplaceFile(path, bytes.first(static_cast<std::size_t>(length)));
}

void FileSystem::WriteAllLines(const std::string& path, const std::vector<std::string>& contents) {
    RequireRooted("WriteAllLines", path, "path");
    std::string text = TextToLines(contents);
    // The span only views text, which therefore has to outlive the call.
    ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void FileSystem::WriteAllText(const std::string& path, const std::string& contents) {
    RequireRooted("WriteAllText", path, "path");
    ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
}

void FileSystem::WriteAllText(const std::string& path, const std::string& contents, const Encoding& encoding) {
    RequireRooted("WriteAllText", path, "path");
    // GetFileBytes puts the byte-order mark first when the encoding writes one; the overload
    // without an encoding writes the text's bytes as they are.
    ReplaceFile(path, encoding.GetFileBytes(contents));
}

// Appends to the file, unlike WriteAllLines, which replaces it.
void FileSystem::WriteLines(const std::string& path, const std::vector<std::string>& contents) {
    RequireRooted("WriteLines", path, "path");
    AppendToFile(path, TextToLines(contents));
}

void FileSystem::WriteLine(const std::string& path, const std::string& line) {
    RequireRooted("WriteLine", path, "path");
    // The line and its break are joined first so that they go out in a single request.
    AppendToFile(path, line + "\n");
}

void FileSystem::ReplaceFile(const std::string& path, std::span<const std::uint8_t> data) {
    // Writing through a link replaces the file it points at, not the link.
    fs::path target = fs::is_symlink(LinkStatusOf(path)) ? fs::path(Resolve(path)) : fs::path(path);
    fs::path folder = target.parent_path();
    // Checked here because folder creation is switched off below; a write into a missing folder is
    // an error.
    if (!FolderExists(folder)) ThrowNotFound(path, true);
    if (fs::is_directory(StatusOf(target.string()))) throw Engine::IOException("Access to the path '" + path + "' is denied.");
    Engine::AtomicWriteOptions options;
    options.createFolders = false;
    options.failAfterBytes = _failNextWriteAfterBytes;
    // Cleared before the write, which may throw, so that the setting affects one write alone. A
    // call refused by the checks above leaves it in place for the next.
    _failNextWriteAfterBytes.reset();
    try {
        Engine::AtomicFile::Write(target, data, options);
    } catch (const Engine::AtomicWriteError& e) {
        // Names the path the caller gave, even when the bytes were going to a link's target.
        ThrowIO(e.errorNumber(), path);
    }
}

void FileSystem::AppendToFile(const std::string& path, const std::string& text) {
    if (!FolderExists(fs::path(path).parent_path())) ThrowNotFound(path, true);
    // O_APPEND places each write at the current end of the file. The umask narrows the 0666 of a
    // new file, and O_CLOEXEC keeps the descriptor out of programs started later.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) ThrowIO(errno, path);
    try {
        // This is not an atomic replace: a failure partway leaves the bytes already written in the
        // file.
        WriteFully(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
    } catch (...) {
        ::close(fd);
        // Rethrown once the descriptor is closed, so a failed write does not leak it.
        throw;
    }
    // Some file systems report a delayed write error only on close, so its result counts too.
    if (::close(fd) != 0) ThrowIO(errno, path);
}

std::string FileSystem::Resolve(const std::string& path) {
    return GetCompleteRealPath()(path);
}

char FileSystem::DirectorySeparatorChar() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string FileSystem::TempPath() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    // No path is known at this point, so the variable's name fills its place in the message.
    if (ec) ThrowIO(ec, "TMPDIR", true);
    return temp.string();
}

std::string FileSystem::CurrentDirectory() {
    // A folder that was set wins. Otherwise the process is asked anew on each call, so its changes
    // are seen.
    if (currentDirectory) return *currentDirectory;
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    if (ec) ThrowIO(ec, ".", true);
    return current.string();
}

void FileSystem::SetCurrentDirectory(const std::string& value) {
    if (!IsPathRooted(value)) throw Engine::ArgumentException("SetCurrentDirectory requires a rooted path", "value");
    // Changes this object's answer alone: the process's current folder stays as it was, and
    // nothing checks that the folder exists.
    currentDirectory = value;
}

std::string FileSystem::HomeDirectory() {
    if (homeDirectory) return *homeDirectory;
    // Which variable is read follows IsUnixLike() and so a platform override, while the slash
    // direction below follows the platform of the build.
    const char* value = std::getenv(IsUnixLike() ? "HOME" : "USERPROFILE");
    // An unset variable fails here, in the path parser, and leaves the cache empty.
    SPath home(value);
    homeDirectory = home.ToString(DirectorySeparatorChar() == '/' ? SlashMode::Forward : SlashMode::Backward);
    return *homeDirectory;
}

std::string FileSystem::LocalAppData() {
    return GetFolderPath(SpecialFolder::LocalApplicationData);
}

std::string FileSystem::CommonAppData() {
    return GetFolderPath(SpecialFolder::CommonApplicationData);
}

std::string FileSystem::AppData() {
    return GetFolderPath(SpecialFolder::ApplicationData);
}

bool FileSystem::IsWindows() {
    // An override wins over the platform of the build; IsLinux and IsMac work the same way.
    if (isWindows) return *isWindows;
#if defined(_WIN32)
    return true;
#else
    return false;
#endif
}

bool FileSystem::IsLinux() {
    if (isLinux) return *isLinux;
#if defined(_WIN32) || defined(__APPLE__)
    return false;
#else
    // The build alone cannot tell here, so the presence of /proc decides.
    return FolderExists("/proc");
#endif
}

bool FileSystem::IsMac() {
    if (isMac) return *isMac;
#if defined(__APPLE__)
    return true;
#elif defined(_WIN32)
    return false;
#else
    // The exact opposite of the test in IsLinux, so without overrides one of the two holds and
    // IsUnixLike() is true in such a build.
    return !FolderExists("/proc");
#endif
}

bool FileSystem::IsUnixLike() {
    return IsLinux() || IsMac();
}

}  // namespace SimpleIO
