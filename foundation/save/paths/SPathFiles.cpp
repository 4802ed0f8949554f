// The members of SPath that act on the disk. Each hands the absolute native text of the path to
// the shared file layer; writers create the missing folders above their file first. Nothing here
// creates, deletes or moves a root folder, including a relative path that resolves to one.
#include <random>

#include "foundation/save/paths/Extensions.h"
#include "foundation/save/paths/PathExceptions.h"
#include "foundation/save/paths/SPath.h"

namespace SimpleIO {

namespace {

SearchOption OptionFor(bool recurse) {
    return recurse ? SearchOption::AllDirectories : SearchOption::TopDirectoryOnly;
}

std::vector<SPath> ToPaths(const std::vector<std::string>& texts) {
    std::vector<SPath> paths;
    paths.reserve(texts.size());
    for (const std::string& text : texts) paths.emplace_back(text);
    return paths;
}

// An unset filter accepts every path. It is tested before the call because an unset filter has no
// function to run.
bool Accepts(const SPath::FileFilter& filter, const SPath& path) {
    return !filter || filter(path);
}

// Both ends are included, so the text made from the result has no minus sign.
int NextRandom(std::mt19937& random) {
    return std::uniform_int_distribution<int>(0, 2147483646)(random);
}

std::span<const std::uint8_t> NoBytes() {
    return {};
}

}  // namespace

std::string SPath::AbsoluteText() const {
    return MakeAbsolute().ToString(SlashMode::Native);
}

// Judges the place the path resolves to, not its written form. The members that delete or move ask
// this before they touch the disk.
bool SPath::IsRootOnDisk() const {
    return MakeAbsolute().IsRoot();
}

bool SPath::Exists() const {
    return FileExists() || DirectoryExists();
}

bool SPath::Exists(const std::string& append) const {
    return append.empty() ? Exists() : Exists(SPath(append));
}

// An uninitialised append counts as no append. Otherwise the folder test runs if the file test
// fails.
bool SPath::Exists(const SPath& append) const {
    if (!append.IsInitialized()) return Exists();
    return FileExists(append) || DirectoryExists(append);
}

bool SPath::FileExists() const {
    ThrowIfNotInitialized();
    return FileSystem().FileExists(AbsoluteText());
}

bool SPath::FileExists(const std::string& append) const {
    return append.empty() ? FileExists() : FileExists(SPath(append));
}

bool SPath::FileExists(const SPath& append) const {
    return append.IsInitialized() ? Combine(append).FileExists() : FileExists();
}

bool SPath::DirectoryExists() const {
    ThrowIfNotInitialized();
    return FileSystem().DirectoryExists(AbsoluteText());
}

bool SPath::DirectoryExists(const std::string& append) const {
    return append.empty() ? DirectoryExists() : DirectoryExists(SPath(append));
}

bool SPath::DirectoryExists(const SPath& append) const {
    return append.IsInitialized() ? Combine(append).DirectoryExists() : DirectoryExists();
}

std::vector<std::uint8_t> SPath::ReadAllBytes() const {
    ThrowIfNotInitialized();
    return FileSystem().ReadAllBytes(AbsoluteText());
}

std::string SPath::ReadAllText() const {
    ThrowIfNotInitialized();
    return FileSystem().ReadAllText(AbsoluteText());
}

std::string SPath::ReadAllText(const Encoding& encoding) const {
    ThrowIfNotInitialized();
    return FileSystem().ReadAllText(AbsoluteText(), encoding);
}

std::vector<std::string> SPath::ReadAllLines() const {
    ThrowIfNotInitialized();
    return FileSystem().ReadAllLines(AbsoluteText());
}

std::unique_ptr<std::istream> SPath::OpenRead() const {
    ThrowIfNotInitialized();
    return FileSystem().OpenRead(AbsoluteText());
}

std::unique_ptr<std::iostream> SPath::OpenWrite(FileMode mode) const {
    ThrowIfNotInitialized();
    return FileSystem().OpenWrite(AbsoluteText(), mode);
}

// EnsureParentDirectoryExists also makes the initialisation check, so the Write... members have
// none of their own. It has to come before the write, because a file cannot be created in a
// missing folder.
SPath SPath::WriteAllBytes(std::span<const std::uint8_t> contents) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteAllBytes(AbsoluteText(), contents);
    return *this;
}

SPath SPath::WriteAllBytes(std::span<const std::uint8_t> contents, std::int64_t length) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteAllBytes(AbsoluteText(), contents, length);
    return *this;
}

SPath SPath::WriteAllText(const std::string& contents) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteAllText(AbsoluteText(), contents);
    return *this;
}

SPath SPath::WriteAllText(const std::string& contents, const Encoding& encoding) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteAllText(AbsoluteText(), contents, encoding);
    return *this;
}

SPath SPath::WriteAllLines(const std::vector<std::string>& contents) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteAllLines(AbsoluteText(), contents);
    return *this;
}

SPath SPath::WriteLines(const std::vector<std::string>& contents) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteLines(AbsoluteText(), contents);
    return *this;
}

SPath SPath::WriteLine(const std::string& line) const {
    EnsureParentDirectoryExists();
    FileSystem().WriteLine(AbsoluteText(), line);
    return *this;
}

// Works together with EnsureDirectoryExists: the two call each other up the chain of parents until
// a folder exists or the root is reached, then create the missing folders on the way back. For
// /a/b/c.txt with just /a present, /a/b is found missing, /a is found present, and /a/b is
// created.
SPath SPath::EnsureParentDirectoryExists() const {
    ThrowIfNotInitialized();
    Parent().EnsureDirectoryExists();
    return *this;
}

SPath SPath::EnsureDirectoryExists(const std::string& append) const {
    ThrowIfNotInitialized();
    if (!append.empty()) return EnsureDirectoryExists(SPath(append));
    // Walked on the absolute form: the folder relative paths resolve in may not exist yet either,
    // and a relative walk would run out of parents before reaching it.
    if (isRelative) {
        MakeAbsolute().EnsureDirectoryExists();
        return *this;
    }
    // The root test ends the climb: a root has no parent to go on to, and CreateDirectory would
    // throw for it. The parent is ensured before this folder so that CreateDirectory has somewhere
    // to put it.
    if (!IsRootOnDisk() && !DirectoryExists()) {
        EnsureParentDirectoryExists();
        CreateDirectory();
    }
    return *this;
}

SPath SPath::EnsureDirectoryExists(const SPath& append) const {
    SPath combined = Combine(append);
    if (!combined.DirectoryExists()) {
        combined.EnsureParentDirectoryExists();
        combined.CreateDirectory();
    }
    return combined;
}

// Makes one folder and does not look after missing parents; EnsureDirectoryExists does that. A
// root throws even if it exists already.
SPath SPath::CreateDirectory() const {
    ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException(
            "CreateDirectory is not supported on a root level directory because it would be dangerous:" + AbsoluteText());
    FileSystem().DirectoryCreate(AbsoluteText());
    return *this;
}

SPath SPath::CreateDirectory(const std::string& directory) const {
    return CreateDirectory(SPath(directory));
}

SPath SPath::CreateDirectory(const SPath& directory) const {
    ThrowIfNotInitialized();
    if (!directory.IsRelative()) throw Engine::ArgumentException("Cannot call CreateDirectory with an absolute argument");
    return Combine(directory).CreateDirectory();
}

SPath SPath::CreateFile() const {
    ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::ArgumentException("You are attempting an operation that is not valid on a root level directory");
    EnsureParentDirectoryExists();
    FileSystem().WriteAllBytes(AbsoluteText(), NoBytes());
    return *this;
}

SPath SPath::CreateFile(const std::string& file) const {
    return CreateFile(SPath(file));
}

SPath SPath::CreateFile(const SPath& file) const {
    ThrowIfNotInitialized();
    if (!file.IsRelative())
        throw Engine::ArgumentException("You cannot call CreateFile() on an existing path with a non relative argument");
    return Combine(file).CreateFile();
}

SPath SPath::FileMustExist() const {
    if (!FileExists()) throw FileNotFoundException("File was expected to exist : " + ToString());
    return *this;
}

SPath SPath::DirectoryMustExist() const {
    if (!DirectoryExists()) throw DirectoryNotFoundException("Expected directory to exist : " + ToString());
    return *this;
}

// Refuses an uninitialised path, a root and a missing path whatever deleteMode says. A mode other
// than Normal swallows an IOException from the deletion itself; other exception types still get
// through.
void SPath::Delete(DeleteMode deleteMode) const {
    ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException("Delete is not supported on a root level directory because it would be dangerous:" +
                                            AbsoluteText());
    std::string text = AbsoluteText();
    INativeFileSystem& fileSystem = FileSystem();
    bool isFile = fileSystem.FileExists(text);
    bool isFolder = !isFile && fileSystem.DirectoryExists(text);
    if (!isFile && !isFolder)
        throw Engine::InvalidOperationException("Trying to delete a path that does not exist: " + ToString());
    try {
        if (isFile)
            fileSystem.FileDelete(text);
        else
            fileSystem.DirectoryDelete(text, true);
    } catch (const Engine::IOException&) {
        if (deleteMode == DeleteMode::Normal) throw;
    }
}

void SPath::DeleteIfExists(DeleteMode deleteMode) const {
    if (FileExists() || DirectoryExists()) Delete(deleteMode);
}

// Empties the folder but keeps it. A missing folder is created, so both cases end with a folder
// there; a file at this path throws.
SPath SPath::DeleteContents() const {
    ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException(
            "DeleteContents is not supported on a root level directory because it would be dangerous:" + AbsoluteText());
    if (FileExists()) throw Engine::InvalidOperationException("It is not valid to perform this operation on a file");
    if (!DirectoryExists()) return EnsureDirectoryExists();
    try {
        // Top-level files go first, then top-level folders. The lists do not descend, so nested
        // entries are left to the deletion of the folder that holds them.
        Extensions::Delete(Files(false));
        Extensions::Delete(Directories(false));
    } catch (const Engine::IOException&) {
        // What matters is that no file is left; a folder that vanished meanwhile is no failure.
        if (!Files(true).empty()) throw;
    }
    return *this;
}

void SPath::DeleteFiles(bool recurse, const FileFilter& filter) const {
    ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException("DeleteFiles is not supported on this directory because it would be dangerous:" +
                                            AbsoluteText());
    // The listing is complete before the first deletion, so removing files cannot disturb it.
    // DeleteIfExists passes over a listed file that has gone in the meantime.
    for (const SPath& file : Files(recurse))
        if (Accepts(filter, file)) file.DeleteIfExists(DeleteMode::Normal);
}

SPath SPath::Copy(const std::string& dest) const {
    return Copy(SPath(dest), FileFilter());
}

SPath SPath::Copy(const SPath& dest) const {
    return Copy(dest, FileFilter());
}

SPath SPath::Copy(const std::string& dest, const FileFilter& filter) const {
    return Copy(SPath(dest), filter);
}

SPath SPath::Copy(const SPath& dest, const FileFilter& filter) const {
    ThrowIfNotInitialized();
    dest.ThrowIfNotInitialized();
    // A relative dest is taken from the folder holding this path: copying /a/b.txt to c.txt gives
    // /a/c.txt.
    SPath target = dest.IsRelative() ? Parent().Combine(dest) : dest;
    // An existing folder as target means a copy into it: /a/b.txt copied to an existing /d gives
    // /d/b.txt. The step is taken once here, while Move repeats it.
    if (target.DirectoryExists()) target = target.Combine(FileName());
    return CopyTo(target, filter);
}

// Copies a file directly, and a folder by calling itself for each entry. The filter is put to
// files alone, so a folder whose files are refused is still created. A refused file gives Default,
// which tells the caller that nothing was copied.
SPath SPath::CopyTo(const SPath& absoluteDestination, const FileFilter& filter) const {
    if (absoluteDestination.IsRelative()) throw Engine::ArgumentException("absoluteDestination must be absolute");
    if (FileExists()) {
        // The filter judges the destination, not the source.
        if (!Accepts(filter, absoluteDestination)) return Default;
        // Comes after the filter, so a refused file does not cause folders to be created above it.
        absoluteDestination.EnsureParentDirectoryExists();
        FileSystem().FileCopy(AbsoluteText(), absoluteDestination.ToString(), true);
        return absoluteDestination;
    }
    if (DirectoryExists()) {
        // Listed before the destination exists, so copying a folder into itself ends.
        std::vector<SPath> entries = Contents(false);
        absoluteDestination.EnsureDirectoryExists();
        for (const SPath& entry : entries) entry.CopyTo(absoluteDestination.Combine(entry.FileName()), filter);
        return absoluteDestination;
    }
    throw Engine::ArgumentException("Copy() called on path that doesnt exist: " + ToString());
}

SPath SPath::Move(const std::string& dest) const {
    return Move(SPath(dest));
}

// Settles its arguments by calling itself with one of them changed, until both paths are absolute
// and dest is not an existing folder. The move itself is then one call to the file layer.
SPath SPath::Move(const SPath& dest) const {
    ThrowIfNotInitialized();
    dest.ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException("Move is not supported on a root level directory because it would be dangerous:" +
                                            AbsoluteText());
    if (IsRelative()) return MakeAbsolute().Move(dest);
    if (dest.IsRelative()) return Move(Parent().Combine(dest));
    // Repeats while the new dest is itself an existing folder: moving /a/b to /d goes to /d/b, or
    // to /d/b/b if /d/b is already a folder.
    if (dest.DirectoryExists()) return Move(dest.Combine(FileName()));
    if (FileExists()) {
        // The file layer renames over an existing destination in one step; deleting it first
        // would lose it if the move then failed (or if dest is this very file).
        dest.EnsureParentDirectoryExists();
        FileSystem().FileMove(ToString(), dest.ToString());
        return dest;
    }
    if (DirectoryExists()) {
        FileSystem().DirectoryMove(ToString(), dest.ToString());
        return dest;
    }
    throw Engine::ArgumentException("Move() called on a path that doesn't exist: " + AbsoluteText());
}

// Keeps the folder layout below this path. The filter is asked about the source file, unlike in
// Copy, where it sees the destination.
std::vector<SPath> SPath::CopyFiles(const SPath& destination, bool recurse, const FileFilter& filter) const {
    ThrowIfNotInitialized();
    destination.ThrowIfNotInitialized();
    destination.EnsureDirectoryExists();
    // RelativeTo needs the same absolute base the listing was made from. With source /s and
    // destination /d, the file /s/a/b.txt has the relative part a/b.txt and goes to /d/a/b.txt.
    SPath source = MakeAbsolute();
    std::vector<SPath> results;
    for (const SPath& file : Files(recurse))
        if (Accepts(filter, file)) results.push_back(file.Copy(destination.Combine(file.RelativeTo(source))));
    return results;
}

// The files leave but their folders stay, even when emptied. A root is refused here because files
// would be taken out of it; CopyFiles merely reads its source and accepts one.
std::vector<SPath> SPath::MoveFiles(const SPath& destination, bool recurse, const FileFilter& filter) const {
    ThrowIfNotInitialized();
    destination.ThrowIfNotInitialized();
    if (IsRootOnDisk())
        throw Engine::NotSupportedException("MoveFiles is not supported on this directory because it would be dangerous:" +
                                            AbsoluteText());
    destination.EnsureDirectoryExists();
    SPath source = MakeAbsolute();
    std::vector<SPath> results;
    for (const SPath& file : Files(recurse))
        if (Accepts(filter, file)) results.push_back(file.Move(destination.Combine(file.RelativeTo(source))));
    return results;
}

// Here filter is a name pattern for the file layer, not the FileFilter callback of the copying and
// deleting members.
std::vector<SPath> SPath::Files(const std::string& filter, bool recurse) const {
    ThrowIfNotInitialized();
    return ToPaths(FileSystem().GetFiles(AbsoluteText(), filter, OptionFor(recurse)));
}

std::vector<SPath> SPath::Files(bool recurse) const {
    return Files("*", recurse);
}

std::vector<SPath> SPath::Directories(const std::string& filter, bool recurse) const {
    ThrowIfNotInitialized();
    return ToPaths(FileSystem().GetDirectories(AbsoluteText(), filter, OptionFor(recurse)));
}

std::vector<SPath> SPath::Directories(bool recurse) const {
    return Directories("*", recurse);
}

// Files come before folders in the result, and the pattern is applied to both: with "*.txt" a
// folder named a is not listed.
std::vector<SPath> SPath::Contents(const std::string& filter, bool recurse) const {
    std::vector<SPath> entries = Files(filter, recurse);
    std::vector<SPath> folders = Directories(filter, recurse);
    entries.insert(entries.end(), folders.begin(), folders.end());
    return entries;
}

std::vector<SPath> SPath::Contents(bool recurse) const {
    return Contents("*", recurse);
}

// Draws names until one is free, then creates that folder. The prefix save and the number 123 give
// save_123; an empty prefix gives _123.
SPath SPath::CreateTempDirectory(const std::string& myprefix) {
    std::mt19937 random{std::random_device{}()};
    for (;;) {
        SPath candidate(FileSystem().TempPath() + "/" + myprefix + "_" + std::to_string(NextRandom(random)));
        if (!candidate.Exists()) return candidate.CreateDirectory();
    }
}

// Returns a path that was free when tested and creates nothing, so the name is not held for the
// caller. An empty prefix drops the underscore as well, leaving the bare number.
SPath SPath::GetTempFilename(const std::string& myprefix) {
    std::mt19937 random{std::random_device{}()};
    std::string base = FileSystem().TempPath() + "/" + (myprefix.empty() ? std::string() : myprefix + "_");
    for (;;) {
        SPath candidate(base + std::to_string(NextRandom(random)));
        if (!candidate.Exists()) return candidate;
    }
}

}  // namespace SimpleIO
