// Path values acting on the disk: writers that create folders, copy and move rules, deletes and
// the refusals to touch a root folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/save/paths/Extensions.h"
#include "foundation/save/paths/FileSystem.h"
#include "foundation/save/paths/PathExceptions.h"
#include "tests/foundation/save/paths/PathTestSupport.h"

namespace fs = std::filesystem;
using PathTestSupport::ReadFile;
using PathTestSupport::WriteFile;
using SimpleIO::DeleteMode;
using SimpleIO::Extensions;
using SimpleIO::SPath;

namespace {

// Fails the test on any change to the disk: root refusals must come before the file layer.
class GuardedFileSystem : public SimpleIO::FileSystem {
public:
    using FileSystem::FileSystem;
    // Each override that would change the disk ends in Refuse, while queries keep the inherited
    // behaviour, so path code can still look at the root.
    void DirectoryCreate(const std::string& path) override { Refuse("DirectoryCreate", path); }
    void DirectoryDelete(const std::string& path, bool) override { Refuse("DirectoryDelete", path); }
    void DirectoryMove(const std::string& source, const std::string&) override { Refuse("DirectoryMove", source); }
    void FileDelete(const std::string& path) override { Refuse("FileDelete", path); }
    void FileMove(const std::string& source, const std::string&) override { Refuse("FileMove", source); }
    void FileCopy(const std::string& source, const std::string&, bool) override { Refuse("FileCopy", source); }
    void WriteAllBytes(const std::string& path, std::span<const std::uint8_t>) override { Refuse("WriteAllBytes", path); }

private:
    // The failure is recorded before the throw, so the test fails even if the caller swallows the
    // I/O error, as soft deletion does.
    [[noreturn]] static void Refuse(const char* operation, const std::string& path) {
        ADD_FAILURE() << operation << " reached the disk for " << path;
        throw Engine::IOException("refused by the test");
    }
};

// Deletes fail with an I/O error, as a file held open elsewhere would.
class StubbornFileSystem : public SimpleIO::FileSystem {
public:
    using FileSystem::FileSystem;
    // Only the deletes are replaced; existence checks still see the real files, so a delete gets
    // as far as this error.
    void FileDelete(const std::string& path) override { throw Engine::IOException("in use: " + path); }
    void DirectoryDelete(const std::string& path, bool) override { throw Engine::IOException("in use: " + path); }
};

// The temporary folder is the test's own folder.
class LocalTempFileSystem : public SimpleIO::FileSystem {
public:
    using FileSystem::FileSystem;
    // Temporary folders made through this layer land inside the test folder, and TearDown removes
    // them with it.
    std::string TempPath() override { return CurrentDirectory(); }
};

// Adds short helpers that take names relative to root and go around the path class, so results are
// checked independently of it.
class SPathFileTest : public PathTestSupport::TempFolderTest {
protected:
    std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    std::string Read(const std::string& relative) { return ReadFile(root / relative); }
    void Write(const std::string& relative, const std::string& text) { WriteFile(root / relative, text); }
    // symlink_status does not follow links, so a dangling link still counts as present.
    bool Exists(const std::string& relative) { return fs::exists(fs::symlink_status(root / relative)); }
};

TEST_F(SPathFileTest, WritersCreateTheMissingFoldersOneLevelAtATime) {
    SPath file = Path("base/a/b/file.bin");
    fs::create_directory(root / "base");
    // Only base exists here, so the write has to make a and then b. The count of 4 limits the ten
    // given bytes to the first four, leaving 0123, and the call returns the path itself.
    EXPECT_EQ(file.WriteAllBytes(Bytes("0123456789"), 4), file);
    EXPECT_EQ(Read("base/a/b/file.bin"), "0123");
    EXPECT_EQ(file.ReadAllBytes(), Bytes("0123"));

    // Relative paths resolve against the file layer's current directory.
    SPath relative("rel/deep/note.txt");
    relative.WriteAllText("hello");
    EXPECT_EQ(Read("rel/deep/note.txt"), "hello");
    EXPECT_EQ(relative.ReadAllText(), "hello");

    // WriteAllLines starts the file with a and b, then WriteLine and WriteLines append c and d.
    // Reading back gives exactly four lines, so the final line ending adds no empty fifth one.
    Path("lines/l.txt").WriteAllLines({"a", "b"});
    Path("lines/l.txt").WriteLine("c");
    Path("lines/l.txt").WriteLines({"d"});
    EXPECT_EQ(Path("lines/l.txt").ReadAllLines(), (std::vector<std::string>{"a", "b", "c", "d"}));
    Path("bytes/all.bin").WriteAllBytes(Bytes("xyz"));
    EXPECT_EQ(Read("bytes/all.bin"), "xyz");

    // OpenWrite does not create folders.
    EXPECT_THROW(Path("nowhere/f").OpenWrite(SimpleIO::FileMode::Create), SimpleIO::DirectoryNotFoundException);
    // A file in the way of a folder is an I/O error, not a silent overwrite.
    Write("blocker", "x");
    EXPECT_THROW(Path("blocker/f.txt").WriteAllText("y"), Engine::IOException);
    // The refused write must leave the blocking file's content as it was.
    EXPECT_EQ(Read("blocker"), "x");
}

TEST_F(SPathFileTest, AFailedSaveKeepsTheOldSave) {
    SPath save = Path("saves/progress.qzv");
    save.WriteAllBytes(Bytes("old progress"), 12);
    // Armed after the first save, so that the failure hits the second one. It works through the
    // fixture's fileSystem because that is the very layer SPath is using.
    fileSystem->FailNextWrite(3);
    EXPECT_THROW(save.WriteAllBytes(Bytes("new progress"), 12), Engine::IOException);
    // Both texts are 12 bytes long, so only the content can show whether the old save survived.
    EXPECT_EQ(Read("saves/progress.qzv"), "old progress");
    // One file in the folder means the failed write left no partial file beside the save.
    EXPECT_EQ(save.Parent().Files().size(), 1u);
}

TEST_F(SPathFileTest, ExistenceChecks) {
    Write("dir/f.txt", "x");
    SPath dir = Path("dir");
    EXPECT_TRUE(dir.Exists());
    EXPECT_TRUE(dir.DirectoryExists());
    EXPECT_FALSE(dir.FileExists());
    // An empty string and SPath::Default both stand for the path itself, here the folder dir.
    EXPECT_EQ(dir.Exists(""), dir.Exists());
    EXPECT_EQ(dir.Exists(SPath::Default), dir.Exists());
    EXPECT_TRUE(dir.Exists("f.txt"));
    EXPECT_TRUE(dir.FileExists("f.txt"));
    EXPECT_FALSE(dir.DirectoryExists("f.txt"));
    EXPECT_FALSE(dir.Exists(SPath("g.txt")));
    EXPECT_FALSE(Path("none").Exists());

    EXPECT_EQ(Path("dir/f.txt").FileMustExist(), Path("dir/f.txt"));
    EXPECT_EQ(dir.DirectoryMustExist(), dir);
    // The messages carry the full path, which is why the expected text is built with Text.
    EXPECT_THROW_MESSAGE(Path("none").FileMustExist(), SimpleIO::FileNotFoundException,
                         "File was expected to exist : " + Text("none"));
    EXPECT_THROW_MESSAGE(Path("dir/f.txt").DirectoryMustExist(), SimpleIO::DirectoryNotFoundException,
                         "Expected directory to exist : " + Text("dir/f.txt"));

    // The result is the parent of the matching part, not the part itself: f.txt matches, so dir is
    // returned.
    EXPECT_EQ(Path("dir/f.txt").ParentContaining("f.txt"), dir);
    // The search climbs from x through sub to dir, which matches, so the answer is the folder
    // above it, the test root.
    EXPECT_EQ(Path("dir/sub/x").ParentContaining("dir"), Path());
    // No match gives an uninitialized path instead of an exception, so callers have to test for
    // it.
    EXPECT_FALSE(Path("dir/sub/x").ParentContaining("no-such-needle").IsInitialized());
}

TEST_F(SPathFileTest, CreatingFilesAndFolders) {
    Write("f.txt", "content");
    // CreateFile on an existing file empties it: content is gone afterwards.
    EXPECT_EQ(Path("f.txt").CreateFile(), Path("f.txt"));
    EXPECT_EQ(Read("f.txt"), "");
    // With an argument, the path is the base folder and the missing folder new is made on the way.
    EXPECT_EQ(Path().CreateFile("new/empty.txt"), Path("new/empty.txt"));
    EXPECT_TRUE(Exists("new/empty.txt"));
    EXPECT_EQ(Path().CreateDirectory("x/y"), Path("x/y"));
    EXPECT_TRUE(fs::is_directory(root / "x/y"));
    // The returned path is the combined one, x/z/w, not the path the call was made on.
    EXPECT_EQ(Path("x").EnsureDirectoryExists("z/w"), Path("x/z/w"));
    EXPECT_TRUE(fs::is_directory(root / "x/z/w"));
    EXPECT_EQ(Path("q").EnsureDirectoryExists(), Path("q"));
    EXPECT_TRUE(fs::is_directory(root / "q"));

    // An absolute argument is refused instead of replacing the base path.
    EXPECT_THROW_MESSAGE(Path().CreateFile("/abs"), Engine::ArgumentException,
                         "You cannot call CreateFile() on an existing path with a non relative argument");
    EXPECT_THROW_MESSAGE(Path().CreateDirectory("/abs"), Engine::ArgumentException,
                         "Cannot call CreateDirectory with an absolute argument");
    // A root has no parent, so the error comes from the parent lookup and its text names Parent.
    EXPECT_THROW_MESSAGE(SPath("/").EnsureParentDirectoryExists(), Engine::InvalidOperationException,
                         "Parent is called on an empty path");
}

TEST_F(SPathFileTest, RootFoldersAreNeverCreatedDeletedOrMoved) {
    // The layer's current directory is the root, which makes the empty path and the dot in the
    // loop below resolve to it.
    auto guarded = std::make_shared<GuardedFileSystem>("/");
    SPath::SetFileSystem(guarded);
    // The messages end in the resolved path, so the same tail fits all three spellings of the
    // root.
    const std::string tail = "because it would be dangerous:/";
    // The empty relative path is the current directory, here the root: refused the same way.
    for (const SPath& rootPath : {SPath("/"), SPath(""), SPath(".")}) {
        SCOPED_TRACE(rootPath.ToString());
        EXPECT_THROW_MESSAGE(rootPath.Delete(), Engine::NotSupportedException,
                             "Delete is not supported on a root level directory " + tail);
        // Soft mode does not silence the refusal.
        EXPECT_THROW_MESSAGE(rootPath.Delete(DeleteMode::Soft), Engine::NotSupportedException,
                             "Delete is not supported on a root level directory " + tail);
        EXPECT_THROW_MESSAGE(rootPath.DeleteContents(), Engine::NotSupportedException,
                             "DeleteContents is not supported on a root level directory " + tail);
        EXPECT_THROW_MESSAGE(rootPath.DeleteFiles(true), Engine::NotSupportedException,
                             "DeleteFiles is not supported on this directory " + tail);
        // The destination lies in the test folder and is acceptable by itself, so the refusal
        // concerns the source.
        EXPECT_THROW_MESSAGE(rootPath.Move(Text("moved")), Engine::NotSupportedException,
                             "Move is not supported on a root level directory " + tail);
        EXPECT_THROW_MESSAGE(rootPath.MoveFiles(SPath(Text("moved")), true), Engine::NotSupportedException,
                             "MoveFiles is not supported on this directory " + tail);
        EXPECT_THROW_MESSAGE(rootPath.CreateDirectory(), Engine::NotSupportedException,
                             "CreateDirectory is not supported on a root level directory " + tail);
        // CreateFile differs from the calls above: it raises ArgumentException, and its text does
        // not include the path.
        EXPECT_THROW_MESSAGE(rootPath.CreateFile(), Engine::ArgumentException,
                             "You are attempting an operation that is not valid on a root level directory");
    }
    // A drive root counts as a root as well, and the message shows it as C:/ without resolving it
    // against the current directory.
    EXPECT_THROW_MESSAGE(SPath("C:/").Delete(), Engine::NotSupportedException,
                         "Delete is not supported on a root level directory because it would be dangerous:C:/");
}

TEST_F(SPathFileTest, DeleteRules) {
    Write("tree/a/b.txt", "b");
    Write("single.txt", "s");
    // DeleteIfExists tolerates a missing path, while plain Delete raises an error for the same one
    // further down.
    EXPECT_NO_THROW(Path("nothing").DeleteIfExists());
    // A folder goes together with everything in it; it does not have to be empty.
    Path("tree").DeleteIfExists();
    EXPECT_FALSE(Exists("tree"));
    Path("single.txt").Delete();
    EXPECT_FALSE(Exists("single.txt"));
    EXPECT_THROW_MESSAGE(Path("nothing").Delete(), Engine::InvalidOperationException,
                         "Trying to delete a path that does not exist: " + Text("nothing"));

    Write("keep/k.txt", "k");
    Write("a/x.txt", "x");
    Write("a/sub/y.txt", "y");
    Write("a/z.log", "z");
    // Without recursion only a/x.txt qualifies: a/sub/y.txt is a txt file but lies one level down,
    // and a/z.log fails the filter.
    Path("a").DeleteFiles(false, [](const SPath& p) { return p.HasExtension("txt"); });
    EXPECT_FALSE(Exists("a/x.txt"));
    EXPECT_TRUE(Exists("a/sub/y.txt"));
    EXPECT_TRUE(Exists("a/z.log"));
    // The recursive form reaches a/sub/y.txt but removes files only, so the emptied folder a/sub
    // stays.
    Path("a").DeleteFiles(true);
    EXPECT_FALSE(Exists("a/sub/y.txt"));
    EXPECT_TRUE(Exists("a/sub"));

    // One list may mix folders and files.
    Extensions::Delete({Path("a/sub"), Path("keep/k.txt")});
    EXPECT_FALSE(Exists("a/sub"));
    EXPECT_FALSE(Exists("keep/k.txt"));
    Write("keep/k.txt", "k");
    // The paths are handled in order: k.txt is deleted, gone raises the error, and keep is not
    // reached. What was deleted before the error is not restored.
    EXPECT_THROW(Extensions::Delete({Path("keep/k.txt"), Path("gone"), Path("keep")}), Engine::InvalidOperationException);
    EXPECT_FALSE(Exists("keep/k.txt"));
    EXPECT_TRUE(Exists("keep"));  // the walk stopped at the first error
}

TEST_F(SPathFileTest, SoftDeleteSwallowsOnlyIOErrors) {
    Write("busy/f.txt", "f");
    // Rooted in the same folder as the fixture's layer, so the file written above is visible
    // through it.
    SPath::SetFileSystem(std::make_shared<StubbornFileSystem>(Text()));
    EXPECT_NO_THROW(Path("busy/f.txt").Delete(DeleteMode::Soft));
    // DeleteIfExists passes the mode on, so an existing folder that cannot be deleted is passed
    // over quietly.
    EXPECT_NO_THROW(Path("busy").DeleteIfExists(DeleteMode::Soft));
    EXPECT_THROW(Path("busy/f.txt").Delete(DeleteMode::Normal), Engine::IOException);
    // Without an argument, Delete raises the I/O error just as Normal mode does.
    EXPECT_THROW(Path("busy").Delete(), Engine::IOException);
    // A refusal is not an I/O error and is raised in soft mode too.
    EXPECT_THROW(Path("nothing").Delete(DeleteMode::Soft), Engine::InvalidOperationException);
    // Contents that cannot be deleted make DeleteContents fail, since files remain.
    EXPECT_THROW(Path("busy").DeleteContents(), Engine::IOException);
    // The file is still on the disk after all the attempts, including those that reported nothing.
    EXPECT_TRUE(Exists("busy/f.txt"));
}

TEST_F(SPathFileTest, DeleteContents) {
    Write("box/a.txt", "a");
    Write("box/inner/b.txt", "b");
    // The folder itself survives; its files and subfolders go.
    EXPECT_EQ(Path("box").DeleteContents(), Path("box"));
    EXPECT_TRUE(fs::is_directory(root / "box"));
    EXPECT_TRUE(fs::is_empty(root / "box"));
    // A missing folder is created with its parents, so a successful call leaves an existing, empty
    // folder either way.
    EXPECT_EQ(Path("fresh/box").DeleteContents(), Path("fresh/box"));
    EXPECT_TRUE(fs::is_directory(root / "fresh/box"));
    Write("file.txt", "keep");
    // A file is refused before anything is deleted, as the content check after it confirms.
    EXPECT_THROW_MESSAGE(Path("file.txt").DeleteContents(), Engine::InvalidOperationException,
                         "It is not valid to perform this operation on a file");
    EXPECT_EQ(Read("file.txt"), "keep");
}

TEST_F(SPathFileTest, CopyIntoAFolderOrUnderAName) {
    Write("a/x.txt", "x");
    fs::create_directory(root / "b");
    SPath source = Path("a/x.txt");
    // The destination b is an existing folder, so the file keeps its name inside it: b/x.txt.
    EXPECT_EQ(source.Copy(Path("b")), Path("b/x.txt"));
    // Nothing exists at c/y.txt, so it is taken as the full target name, and the folder c is made
    // for it.
    EXPECT_EQ(source.Copy(Path("c/y.txt")), Path("c/y.txt"));
    // A relative string is placed beside the source: a/x.txt copied to y.txt gives a/y.txt.
    EXPECT_EQ(source.Copy("y.txt"), Path("a/y.txt"));
    EXPECT_EQ(Read("b/x.txt"), "x");
    EXPECT_EQ(Read("c/y.txt"), "x");
    EXPECT_EQ(Read("a/y.txt"), "x");
    Write("a/x.txt", "changed");
    source.Copy(Path("b"));
    EXPECT_EQ(Read("b/x.txt"), "changed");  // overwritten
    EXPECT_EQ(source.Copy(source), source);  // onto itself: nothing lost
    EXPECT_EQ(Read("a/x.txt"), "changed");

    // The filter judges the destination.
    std::vector<SPath> judged;
    auto onlyTxt = [&judged](const SPath& p) {
        judged.push_back(p);
        return p.HasExtension("txt");
    };
    // A rejected copy returns an uninitialized path, and the later check on d shows that no folder
    // was made for it.
    EXPECT_FALSE(source.Copy(Path("d/x.bin"), onlyTxt).IsInitialized());
    // Holds only the destination, which shows that the filter ran once and did not see the source.
    EXPECT_EQ(judged, (std::vector<SPath>{Path("d/x.bin")}));
    EXPECT_FALSE(Exists("d"));

    Write("tree/t.txt", "t");
    Write("tree/t.bin", "b");
    Write("tree/sub/s.txt", "s");
    // In a folder copy the filter picks files, not folders: sub has no txt extension, yet
    // sub/s.txt still arrives, while t.bin is left out.
    EXPECT_EQ(Path("tree").Copy(Path("copy"), onlyTxt), Path("copy"));
    EXPECT_EQ(Read("copy/t.txt"), "t");
    EXPECT_EQ(Read("copy/sub/s.txt"), "s");
    EXPECT_FALSE(Exists("copy/t.bin"));

    // A folder copied into itself ends.
    EXPECT_EQ(Path("tree").Copy(Path("tree/inside")), Path("tree/inside"));
    EXPECT_EQ(Read("tree/inside/sub/s.txt"), "s");

    EXPECT_THROW_MESSAGE(Path("none").Copy(Path("z")), Engine::ArgumentException,
                         "Copy() called on path that doesnt exist: " + Text("none"));
    // A destination given as an SPath must be absolute, unlike the relative string above. The
    // source rel.txt does not exist either, so this check comes before the one for a missing
    // source.
    EXPECT_THROW_MESSAGE(SPath("rel.txt").Copy(SPath("other.txt")), Engine::ArgumentException,
                         "absoluteDestination must be absolute");
}

TEST_F(SPathFileTest, MoveRules) {
    Write("a/x.txt", "new");
    Write("b/old.txt", "old");
    // An existing destination file is replaced, and the source is gone afterwards.
    EXPECT_EQ(Path("a/x.txt").Move(Path("b/old.txt")), Path("b/old.txt"));
    EXPECT_EQ(Read("b/old.txt"), "new");
    EXPECT_FALSE(Exists("a/x.txt"));

    // Moving a file onto itself keeps it.
    EXPECT_EQ(Path("b/old.txt").Move(Path("b/old.txt")), Path("b/old.txt"));
    EXPECT_EQ(Read("b/old.txt"), "new");
    // Moving into the folder that already holds the file works out to b/old.txt again, so this is
    // another move onto itself and must not lose the file.
    EXPECT_EQ(Path("b/old.txt").Move(Path("b")), Path("b/old.txt"));
    EXPECT_EQ(Read("b/old.txt"), "new");

    // A relative string renames within the same folder, as it does for Copy.
    EXPECT_EQ(Path("b/old.txt").Move("renamed.txt"), Path("b/renamed.txt"));
    // The folders made and for do not exist yet; the move creates them.
    EXPECT_EQ(Path("b/renamed.txt").Move(Path("made/for/it.txt")), Path("made/for/it.txt"));
    EXPECT_EQ(Read("made/for/it.txt"), "new");

    Write("folder/f.txt", "f");
    fs::create_directory(root / "target");
    // An existing target folder receives the source inside it, giving target/folder, instead of
    // being replaced.
    EXPECT_EQ(Path("folder").Move(Path("target")), Path("target/folder"));
    EXPECT_EQ(Read("target/folder/f.txt"), "f");
    EXPECT_EQ(SPath("target/folder").Move("moved"), Path("target/moved"));  // relative: resolved first

    EXPECT_THROW_MESSAGE(SPath("none").Move(Path("z")), Engine::ArgumentException,
                         "Move() called on a path that doesn't exist: " + Text("none"));
}

TEST_F(SPathFileTest, CopyAndMoveManyFilesKeepTheStructure) {
    Write("src/s/f", "f");
    Write("src/top.txt", "t");
    std::vector<SPath> copied = Path("src").CopyFiles(Path("dst"), true);
    // Sorted first, so the check does not depend on the order in which a recursive copy visits
    // files and folders.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<SPath>{Path("dst/s/f"), Path("dst/top.txt")}));
    EXPECT_EQ(Read("dst/s/f"), "f");
    // Without recursion src/s/f is skipped and only the top-level file is copied.
    EXPECT_EQ(Path("src").CopyFiles(Path("flat"), false), (std::vector<SPath>{Path("flat/top.txt")}));

    auto onlyTxt = [](const SPath& p) { return p.HasExtension("txt"); };
    // src/s/f has no extension and fails the filter, so it stays in place while top.txt moves.
    EXPECT_EQ(Path("src").MoveFiles(Path("moved"), true, onlyTxt), (std::vector<SPath>{Path("moved/top.txt")}));
    EXPECT_FALSE(Exists("src/top.txt"));
    EXPECT_TRUE(Exists("src/s/f"));

    Write("loose/one.txt", "1");
    Write("loose/two.txt", "2");
    // The missing bundle is treated as a folder and each file keeps its name in it. A single Copy
    // would take a missing destination as the new file name. Results follow the order of the
    // arguments.
    EXPECT_EQ(Extensions::Copy({Path("loose/one.txt"), Path("loose/two.txt")}, Text("bundle")),
              (std::vector<SPath>{Path("bundle/one.txt"), Path("bundle/two.txt")}));
    EXPECT_EQ(Extensions::Move({Path("loose/one.txt")}, Path("moved2")), (std::vector<SPath>{Path("moved2/one.txt")}));
    EXPECT_FALSE(Exists("loose/one.txt"));
    // With many sources there is no single folder to resolve a relative destination against, so it
    // is refused.
    EXPECT_THROW_MESSAGE(Extensions::Copy({Path("loose/two.txt")}, "rel"), Engine::ArgumentException,
                         "When copying multiple files, the destination cannot be a relative path");
    EXPECT_THROW_MESSAGE(Extensions::Move({Path("loose/two.txt")}, SPath("rel")), Engine::ArgumentException,
                         "When moving multiple files, the destination cannot be a relative path");
}

TEST_F(SPathFileTest, ListingFilesFoldersAndContents) {
    Write("l/a.txt", "a");
    Write("l/b.bin", "b");
    Write("l/d/c.txt", "c");
    SPath l = Path("l");
    // Compared without sorting, so the listing itself has to return this order; the subfolder d is
    // not among the files.
    EXPECT_EQ(l.Files(), (std::vector<SPath>{Path("l/a.txt"), Path("l/b.bin")}));
    // The pattern applies at each level: d/c.txt matches below, and b.bin is dropped.
    EXPECT_EQ(l.Files("*.txt", true), (std::vector<SPath>{Path("l/a.txt"), Path("l/d/c.txt")}));
    EXPECT_EQ(l.Directories(), (std::vector<SPath>{Path("l/d")}));
    EXPECT_EQ(l.Contents(), (std::vector<SPath>{Path("l/a.txt"), Path("l/b.bin"), Path("l/d")}));
    // A relative path lists the same full paths as an absolute one.
    EXPECT_EQ(SPath("l").Files("*.bin"), (std::vector<SPath>{Path("l/b.bin")}));
}

TEST_F(SPathFileTest, TemporaryNamesAndResolve) {
    // Replaces the fixture's layer for this test, so the temporary names below are direct children
    // of the test folder.
    SPath::SetFileSystem(std::make_shared<LocalTempFileSystem>(Text()));
    SPath made = SPath::CreateTempDirectory("save");
    EXPECT_TRUE(made.DirectoryExists());
    EXPECT_EQ(made.Parent(), Path());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(made.FileName().rfind("save_", 0), 0u);
    // Only a name is returned; nothing is created on the disk, unlike with CreateTempDirectory.
    SPath name = SPath::GetTempFilename("tmp");
    EXPECT_FALSE(name.Exists());
    EXPECT_EQ(name.Parent(), Path());
    EXPECT_EQ(name.FileName().rfind("tmp_", 0), 0u);
    SPath bare = SPath::GetTempFilename();
    // Needed before the digit check, which an empty name would pass as well.
    EXPECT_FALSE(bare.FileName().empty());
    EXPECT_EQ(bare.FileName().find_first_not_of("0123456789"), std::string::npos);
    // The base folder bases does not exist yet and is made along with the temporary one.
    SPath inBase = Extensions::CreateTempDirectory(Path("bases"), "run");
    EXPECT_TRUE(inBase.DirectoryExists());
    EXPECT_EQ(inBase.Parent(), Path("bases"));

    Write("real/f.txt", "f");
    fs::create_directory_symlink(root / "real", root / "alias");
    // The link is followed, so the result names the real folder. The comparison works because root
    // is already canonical.
    EXPECT_EQ(Extensions::Resolve(Path("alias/f.txt")), Path("real/f.txt"));
    EXPECT_EQ(Extensions::Resolve(SPath("alias/../alias/f.txt")), Path("real/f.txt"));
    // A path that does not exist comes back unchanged instead of raising an error.
    EXPECT_EQ(Extensions::Resolve(Path("missing")), Path("missing"));
    EXPECT_FALSE(Extensions::Resolve(SPath::Default).IsInitialized());
}

}  // namespace
