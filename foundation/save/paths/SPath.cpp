/*
 * Turns path text into a list of names plus a drive letter and a relative flag, then compares,
 * joins, relates and prints paths from those parts. Text goes through Parse and Normalise; Combine
 * and MakeRelative send their name lists through Normalise again, while Parent and RelativeTo cut
 * or build lists directly. The platform questions (separator, case rule, special folders) go to
 * one shared file layer, whose answers are partly cached. Replacing that layer clears the cached
 * answers, so it belongs before paths are compared or stored in sorted or hashed containers.
 */
#include "foundation/save/paths/SPath.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/persist/PersistentData.h"
#include "foundation/save/paths/FileSystem.h"

namespace SimpleIO {

namespace {

// The shared file layer and what was read from it once. Main thread only.
struct SharedState {
    // Null until the first request, and null again if SetFileSystem is given a null pointer; the
    // next request then builds the default layer.
    std::shared_ptr<INativeFileSystem> fileSystem;
    // An empty optional means not asked yet. Each folder is parsed on its first request and kept
    // until SetFileSystem.
    std::optional<SPath> currentDirectory, homeDirectory, localAppData, commonAppData, appData, systemTemp;
    std::optional<bool> ignoreCase;
};

// A function-local static is built on the first call, so the state exists whenever it is first
// needed, whatever the order of static initialisation.
SharedState& Shared() {
    static SharedState state;
    return state;
}

// Names ignore case exactly where the platform's names do.
bool IgnoreCase() {
    SharedState& state = Shared();
    // Asked once and kept, because the answer is needed for every name compared. IsUnix covers
    // Linux and Mac, so names are case-sensitive on both.
    if (!state.ignoreCase) state.ignoreCase = !SPath::IsUnix();
    return *state.ignoreCase;
}

// The cast to unsigned char is required: toupper is undefined for negative values, which bytes
// above 127 can be where char is signed. Folding works byte by byte.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives exactly -1, 0 or 1. When case is ignored, the first differing folded byte decides and
// otherwise the shorter name comes first: "Ab" against "abc" matches for 2 bytes, then 2 < 3 gives
// -1.
int CompareNames(const std::string& a, const std::string& b) {
    if (!IgnoreCase()) {
        int order = a.compare(b);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = Upper(a[i]), y = Upper(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool NamesEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareNames(a, b) == 0;
}

// Folds "." and ".." into the names before them. A leading "." of a relative path is kept
// (./a stays ./a) but gives way to a following "..", so ./.. means the parent, not the current
// folder. An absolute path never keeps a ".": /./a is /a, and a relative "." made absolute
// against the root is the root, which the disk operations refuse to delete.
std::vector<std::string> Normalise(const std::vector<std::string>& names, bool isRelative) {
    // For the relative names a, .., .., b: a is added, the first ".." removes it, the second finds
    // nothing to remove and is kept, and b follows, giving ../b. The same names in an absolute
    // path throw at the second "..".
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (name == ".") {
            if (!isRelative || (!out.empty() && out.back() != ".")) continue;
            out.push_back(name);
        } else if (name == "..") {
            while (!out.empty() && out.back() == ".") out.pop_back();
            // A kept ".." cannot be cancelled by another one: ../.. must stay two levels up.
            if (!out.empty() && out.back() != "..")
                out.pop_back();
            else if (!isRelative)
                throw Engine::ArgumentException("You cannot create a path that tries to .. past the root");
            else
                out.push_back(name);
        } else {
            out.push_back(name);
        }
    }
    return out;
}

// A drive is a letter, a colon and a separator (C:/ or C:\\). Anything else before a colon is a name.
bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The separator is part of the test, so "C:" and "C:a" are plain relative names, while "C:/" is a
// drive root.
bool StartsWithDrive(const std::string& text) {
    return text.size() >= 3 && IsDriveLetter(text[0]) && text[1] == ':' && (text[2] == '/' || text[2] == '\\');
}

// A name such as "C:" at the front of a relative path: printed as it stands and followed by a
// separator, it would read back as a drive.
bool LooksLikeDrive(const std::string& name) {
    return name.size() == 2 && IsDriveLetter(name[0]) && name[1] == ':';
}

// The start is capped at the list's size, so asking past the end gives an empty list instead of an
// invalid iterator.
std::vector<std::string> Tail(const std::vector<std::string>& elements, int from) {
    return std::vector<std::string>(elements.begin() + std::min<std::size_t>(from, elements.size()), elements.end());
}

}  // namespace

// Not constinit: not every compiler can build the string and vector members at compile time. No
// static initialiser reads it.
const SPath SPath::Default{};

SPath::SPath(const std::string& path) {
    Parse(path);
}

SPath::SPath(const char* path) {
    // The null check has to run before the text becomes a std::string, since building one from a
    // null pointer is undefined.
    Parse(EnsureNotNull(path, "path", ""));
}

SPath::SPath(std::vector<std::string> elements, bool isRelative, std::string driveLetter)
    : elements(std::move(elements)), driveLetter(std::move(driveLetter)), isInitialized(true), isRelative(isRelative) {}

// Traced for C:\a\..\b: the drive is C, the rest splits into "", a, .., b, the empty part is
// dropped, and Normalise leaves the single name b in an absolute path.
void SPath::Parse(const std::string& path) {
    isInitialized = true;
    std::string rest = path;
    if (StartsWithDrive(path)) {
        driveLetter = path.substr(0, 1);
        // Skips the letter and the colon but keeps the separator, so "C:/" leaves "/" and takes
        // the root branch below.
        rest = path.substr(2);
    }
    // Either separator alone is the root, so the root printed with backslashes reads back as itself.
    if (rest == "/" || rest == "\\") {
        isRelative = false;
        return;
    }
    // Starts with one empty part, so a leading separator leaves parts[0] empty. That is how "/a"
    // (parts "" and a) is told from "a" (one part).
    std::vector<std::string> parts(1);
    for (char c : rest) {
        if (c == '/' || c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // A drive always means absolute. Without one, a path is absolute when it starts with a
    // separator and has at least one name; separators alone, such as "//", give the empty relative
    // path. The single separator was handled above.
    if (!driveLetter.empty())
        isRelative = false;
    else if (parts.size() < 2 || !parts[0].empty())
        isRelative = true;
    else
        isRelative = std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); });
    // Dropping empty parts makes doubled and trailing separators harmless: a//b/ has the names a
    // and b.
    std::vector<std::string> names;
    for (std::string& part : parts)
        if (!part.empty()) names.push_back(std::move(part));
    elements = Normalise(names, isRelative);
}

// The reference is valid only while the layer is alive. SetFileSystem releases the shared state's
// hold on it, so code that outlasts such a call needs the shared pointer instead.
INativeFileSystem& SPath::FileSystem() {
    return *SharedFileSystem();
}

std::shared_ptr<INativeFileSystem> SPath::SharedFileSystem() {
    SharedState& state = Shared();
    // Relative paths resolve in the data folder, where the game's own files live, never in
    // whatever folder the player happened to start it from.
    if (!state.fileSystem)
        state.fileSystem = std::make_shared<SimpleIO::FileSystem>(Engine::PersistentData::Folder().string());
    return state.fileSystem;
}

void SPath::SetFileSystem(std::shared_ptr<INativeFileSystem> fileSystem) {
    SharedState& state = Shared();
    // Resets the whole state before the new layer goes in, so a cache field added to SharedState
    // is cleared here too. The case rule may change with it, and with that the order and hash of
    // existing paths.
    state = SharedState{};
    state.fileSystem = std::move(fileSystem);
}

std::pair<SPath, bool> SPath::TryParse(const char* path) {
    if (path == nullptr) return {Default, false};
    return TryParse(std::string(path));
}

std::pair<SPath, bool> SPath::TryParse(const std::string& path) {
    try {
        SPath parsed(path);
        // The root has no names either but is absolute, so it succeeds. "a/.." folds to the empty
        // relative path and reports false, with that parsed path, not Default, as the first value.
        return {parsed, !(parsed.IsEmpty() && parsed.IsRelative())};
    } catch (const Engine::ArgumentException&) {
        return {Default, false};
    }
}

// True for a root as well as for a relative path without names; IsRoot separates the two.
bool SPath::IsEmpty() const {
    ThrowIfNotInitialized();
    return elements.empty();
}

bool SPath::IsRoot() const {
    return IsEmpty() && !isRelative;
}

// Does not check for initialisation: the uninitialised path has depth 0. Kept ".." names count, so
// ../a has depth 2.
int SPath::Depth() const {
    return static_cast<int>(elements.size());
}

const std::vector<std::string>& SPath::Elements() const {
    return elements;
}

// A root throws, but the empty relative path gives an empty text.
std::string SPath::FileName() const {
    ThrowIfNotInitialized();
    ThrowIfRoot();
    return elements.empty() ? std::string() : elements.back();
}

std::string SPath::FileNameWithoutExtension() const {
    return FileSystem().GetFileNameWithoutExtension(FileName());
}

std::string SPath::ExtensionWithDot() const {
    ThrowIfNotInitialized();
    if (IsRoot()) throw Engine::ArgumentException("A root directory does not have an extension");
    if (elements.empty()) return std::string();
    const std::string& last = elements.back();
    // The last dot counts: "a.tar.gz" gives ".gz", and a name whose only dot comes first, such as
    // ".cfg", is all extension.
    std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? std::string() : last.substr(dot);
}

SPath SPath::Parent() const {
    ThrowIfNotInitialized();
    if (elements.empty()) throw Engine::InvalidOperationException("Parent is called on an empty path");
    // The front part of a normalised list is itself normalised, so the unnormalising constructor
    // is enough here.
    return SPath(std::vector<std::string>(elements.begin(), elements.end() - 1), isRelative, driveLetter);
}

// The nearest parent comes first and the path itself is left out; a path without names gives an
// empty list. RelativeTo, GetCommonParent and ParentContaining rely on this order to stop at the
// deepest match.
std::vector<SPath> SPath::RecursiveParents() const {
    ThrowIfNotInitialized();
    std::vector<SPath> parents;
    SPath current = *this;
    while (!current.elements.empty()) {
        current = current.Parent();
        parents.push_back(current);
    }
    return parents;
}

bool SPath::IsWindows() {
    return FileSystem().IsWindows();
}

bool SPath::IsLinux() {
    return FileSystem().IsLinux();
}

bool SPath::IsMac() {
    return FileSystem().IsMac();
}

bool SPath::IsUnix() {
    return IsLinux() || IsMac();
}

SPath SPath::CurrentDirectory() {
    SharedState& state = Shared();
    // Read once, so a later change of the layer's current directory goes unnoticed until
    // SetFileSystem. MakeAbsolute builds on this value.
    if (!state.currentDirectory) state.currentDirectory = SPath(FileSystem().CurrentDirectory());
    return *state.currentDirectory;
}

SPath SPath::HomeDirectory() {
    SharedState& state = Shared();
    if (!state.homeDirectory) state.homeDirectory = SPath(FileSystem().HomeDirectory());
    return *state.homeDirectory;
}

SPath SPath::LocalAppData() {
    SharedState& state = Shared();
    if (!state.localAppData) state.localAppData = SPath(FileSystem().LocalAppData());
    return *state.localAppData;
}

SPath SPath::CommonAppData() {
    SharedState& state = Shared();
    if (!state.commonAppData) state.commonAppData = SPath(FileSystem().CommonAppData());
    return *state.commonAppData;
}

SPath SPath::AppData() {
    SharedState& state = Shared();
    if (!state.appData) state.appData = SPath(FileSystem().AppData());
    return *state.appData;
}

SPath SPath::SystemTemp() {
    SharedState& state = Shared();
    if (!state.systemTemp) state.systemTemp = SPath(FileSystem().TempPath());
    return *state.systemTemp;
}

// The uninitialised path prints as an empty text and the empty relative path as ".", so the two
// can be told apart in print.
std::string SPath::ToString(SlashMode slashMode) const {
    if (!isInitialized) return std::string();
    char slash = Slash(slashMode);
    // Only a root without a drive ends here. A drive root falls through and gets its letter, colon
    // and slash below, such as C:/.
    if (elements.empty() && !isRelative && driveLetter.empty()) return std::string(1, slash);
    if (elements.empty() && isRelative) return ".";
    std::string text;
    if (!driveLetter.empty()) {
        text += driveLetter;
        text += ':';
    }
    if (!isRelative) text += slash;
    // A name folded away at once by ".." keeps such a path relative when it is read back.
    if (isRelative && elements.size() > 1 && LooksLikeDrive(elements[0])) {
        // The relative names "C:" and a print as _/../C:/a; on parsing, ".." removes "_" and both
        // names return. A lone "C:" needs no prefix, as two characters are too short for a drive.
        text += '_';
        text += slash;
        text += "..";
        text += slash;
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += slash;
        text += elements[i];
    }
    return text;
}

std::string SPath::InQuotes(SlashMode slashMode) const {
    std::string text(1, '"');
    text += ToString(slashMode);
    text += '"';
    return text;
}

// "txt" and ".txt" both give ".txt", and an empty text gives "."; ChangeExtension and HasExtension
// both depend on that last case.
std::string SPath::WithDot(const std::string& extension) {
    if (!extension.empty() && extension[0] == '.') return extension;
    std::string text(1, '.');
    text += extension;
    return text;
}

char SPath::Slash(SlashMode slashMode) {
    switch (slashMode) {
        case SlashMode::Forward:
            return '/';
        case SlashMode::Backward:
            return '\\';
        case SlashMode::Native:
            break;
    }
    return FileSystem().DirectorySeparatorChar();
}

// Two uninitialised paths are equal, and neither equals an initialised one. Names and drive
// letters follow the platform's case rule.
bool SPath::Equals(const SPath& p) const {
    if (isInitialized != p.isInitialized) return false;
    if (!isInitialized) return true;
    if (isRelative != p.isRelative) return false;
    if (!NamesEqual(driveLetter, p.driveLetter)) return false;
    if (elements.size() != p.elements.size()) return false;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!NamesEqual(elements[i], p.elements[i])) return false;
    return true;
}

std::int32_t SPath::GetHashCode() const {
    if (!isInitialized) return static_cast<std::int32_t>(primeOffset);
    // Must follow the same case rule and folding as CompareNames; otherwise equal paths could hash
    // differently and be lost in hashed containers.
    bool fold = IgnoreCase();
    std::uint32_t hash = primeOffset;
    // Done in unsigned arithmetic, where overflow wraps; the signed type appears only in the
    // returned value.
    auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * prime; };
    auto mixText = [&](const std::string& text) {
        for (char c : text) mix(static_cast<unsigned char>(fold ? Upper(c) : c));
        mix(0);  // keeps "ab","c" apart from "a","bc"
    };
    mix(1);
    mix(isRelative ? 1 : 0);
    for (const std::string& element : elements) mixText(element);
    mixText(driveLetter);
    return static_cast<std::int32_t>(hash);
}

int SPath::CompareTo(const SPath& other) const {
    // Separators take part as ordinary bytes, so with "/" as separator a.b sorts between a and
    // a/b, because "." is 46 and "/" is 47.
    return CompareNames(ToString(), other.ToString());
}

SPath SPath::Combine(const SPath& append) const {
    return Combine(std::vector<SPath>{append});
}

SPath SPath::Combine(const std::string& append) const {
    ThrowIfNotInitialized();
    return Combine(SPath(append));
}

SPath SPath::Combine(const std::vector<SPath>& append) const {
    ThrowIfNotInitialized();
    std::vector<std::string> names = elements;
    for (const SPath& part : append) {
        // An uninitialised part is refused here too, since its relative flag is false.
        if (!part.isRelative) throw Engine::ArgumentException("You cannot .Combine a non-relative path");
        names.insert(names.end(), part.elements.begin(), part.elements.end());
    }
    // Normalising after joining lets an appended ".." act on this path's names: a/b with ../c
    // gives a/c. On an absolute path, too many ".." throw.
    return SPath(Normalise(names, isRelative), isRelative, driveLetter);
}

SPath SPath::ChangeExtension(const std::string& extension) const {
    ThrowIfNotInitialized();
    ThrowIfRoot();
    if (elements.empty())
        throw Engine::ArgumentException("You are attempting an operation that is not valid on a root level directory");
    std::vector<std::string> names = elements;
    std::string last = FileSystem().ChangeExtension(names.back(), WithDot(extension));
    // An empty extension was passed on as ".", so dots left at the end are removed to give a bare
    // name.
    if (extension.empty())
        while (!last.empty() && last.back() == '.') last.pop_back();
    names.back() = last;
    return SPath(std::move(names), isRelative, driveLetter);
}

bool SPath::HasExtension(const std::vector<std::string>& extensions) const {
    ThrowIfNotInitialized();
    // Extensions ignore case on every platform, unlike names. An empty entry becomes ".", so it
    // does not match a name without an extension. A root throws even when the list is empty.
    std::string own = Lower(ExtensionWithDot());
    return std::any_of(extensions.begin(), extensions.end(),
                       [&own](const std::string& e) { return Lower(WithDot(e)) == own; });
}

SPath SPath::MakeAbsolute() const {
    ThrowIfNotInitialized();
    return isRelative ? CurrentDirectory().Combine(*this) : *this;
}

SPath SPath::MakeRelative() const {
    ThrowIfNotInitialized();
    if (isRelative) return *this;
    // Built from the names rather than from their joined text, which would read a first name such
    // as "C:" as a drive and give an absolute path back.
    return SPath(Normalise(elements, true), true, std::string());
}

bool SPath::IsChildOf(const SPath& potentialBasePath) const {
    ThrowIfNotInitialized();
    potentialBasePath.ThrowIfNotInitialized();
    if (isRelative != potentialBasePath.isRelative)
        throw Engine::ArgumentException("You can only call IsChildOf with two relative paths, or with two absolute paths");
    // Both paths are absolute here, so everything on the drive, the root itself included, lies
    // under its root.
    if (potentialBasePath.IsRoot()) return driveLetter == potentialBasePath.driveLetter;
    for (SPath current = *this;; current = current.Parent()) {
        // Tested before the comparison, so nothing counts as a child of the empty relative path. A
        // path with names counts as its own child, because the walk starts with the path itself.
        if (current.elements.empty()) return false;
        if (current.Equals(potentialBasePath)) return true;
    }
}

bool SPath::IsChildOf(const std::string& potentialBasePath) const {
    return IsChildOf(SPath(potentialBasePath));
}

SPath SPath::RelativeTo(const SPath& path) const {
    ThrowIfNotInitialized();
    path.ThrowIfNotInitialized();
    // For a/b/c relative to a, the first name is cut off and b/c remains. The call also throws
    // when one path is relative and the other absolute.
    if (IsChildOf(path)) return SPath(Tail(elements, path.Depth()), true, std::string());
    if (!isRelative && !path.isRelative && driveLetter != path.driveLetter)
        throw Engine::ArgumentException("Path.RelativeTo() was invoked with two paths that are on different volumes. invoked on: " +
                                        ToString() + " asked to be made relative to: " + path.ToString());
    std::optional<SPath> common;
    std::vector<SPath> theirs = path.RecursiveParents();
    // Neither path is among its own parents, so /a made relative to /a/b meets at the root and
    // gives ../../a.
    for (const SPath& mine : RecursiveParents()) {
        if (std::any_of(theirs.begin(), theirs.end(), [&mine](const SPath& p) { return p.Equals(mine); })) {
            common = mine;
            break;
        }
    }
    if (!common)
        throw Engine::ArgumentException("Path.RelativeTo() was unable to find a common parent between " + ToString() +
                                        " and " + path.ToString());
    // Relative paths with names always meet at the empty path, so meeting there means they have no
    // name in common.
    if (isRelative && path.isRelative && common->elements.empty())
        throw Engine::ArgumentException(
            "Path.RelativeTo() was invoked with two relative paths that do not share a common parent.  Invoked on: " +
            ToString() + " asked to be made relative to: " + path.ToString());
    // One ".." for each level from path up to the common parent: /a/b/c relative to /a/d/e meets
    // at /a, so 3 - 1 = 2 steps up, then b/c, giving ../../b/c.
    std::vector<std::string> names(path.Depth() - common->Depth(), "..");
    std::vector<std::string> rest = Tail(elements, common->Depth());
    names.insert(names.end(), rest.begin(), rest.end());
    return SPath(std::move(names), true, std::string());
}

SPath SPath::GetCommonParent(const SPath& path) const {
    ThrowIfNotInitialized();
    path.ThrowIfNotInitialized();
    if (IsChildOf(path)) return path;
    if (!isRelative && !path.isRelative && driveLetter != path.driveLetter) return Default;
    // This path is itself a candidate, so when path lies below it, the answer is this path: /a and
    // /a/b give /a.
    std::vector<SPath> candidates{*this};
    std::vector<SPath> mine = RecursiveParents();
    candidates.insert(candidates.end(), mine.begin(), mine.end());
    std::vector<SPath> theirs = path.RecursiveParents();
    SPath common = Default;
    for (const SPath& candidate : candidates) {
        if (std::any_of(theirs.begin(), theirs.end(), [&candidate](const SPath& p) { return p.Equals(candidate); })) {
            common = candidate;
            break;
        }
    }
    // Sharing only the empty path counts as no common parent for relative paths; unlike
    // RelativeTo, this returns Default instead of throwing.
    if (isRelative && path.isRelative && (!common.isInitialized || common.elements.empty())) return Default;
    return common;
}

// Searches upwards from the direct parent to the root, without trying this path itself, and
// returns Default when no parent has the needle.
SPath SPath::ParentContaining(const SPath& needle) const {
    ThrowIfNotInitialized();
    ThrowIfRelative();
    for (const SPath& parent : RecursiveParents())
        if (parent.Exists(needle)) return parent;
    return Default;
}

SPath SPath::ParentContaining(const std::string& needle) const {
    return ParentContaining(SPath(needle));
}

void SPath::ThrowIfNotInitialized() const {
    if (!isInitialized) throw Engine::InvalidOperationException("You are attemping an operation on an null path");
}

void SPath::ThrowIfRoot() const {
    // IsRoot checks initialisation first, so an uninitialised path throws that error instead.
    if (IsRoot())
        throw Engine::ArgumentException("You are attempting an operation that is not valid on a root level directory");
}

void SPath::ThrowIfRelative() const {
    // An uninitialised path passes this test because its relative flag is false; callers need
    // ThrowIfNotInitialized first.
    if (isRelative)
        throw Engine::ArgumentException(
            "You are attempting an operation on a Path that requires an absolute path, but the path is relative");
}

}  // namespace SimpleIO
