// The native file layer: rooted-path refusals, replacing writes, listings and the cached answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/persist/PersistentData.h"
#include "foundation/save/paths/FileSystem.h"
#include "foundation/save/paths/PathExceptions.h"
#include "tests/foundation/save/paths/PathTestSupport.h"

namespace fs = std::filesystem;
using PathTestSupport::ReadFile;
using PathTestSupport::ScopedEnv;
using PathTestSupport::WriteFile;
using SimpleIO::FileSystem;
using SimpleIO::SearchOption;

namespace {

// Tests hand the layer rooted text from Text() and check the outcome through root with the
// standard library, so a fault in the layer cannot hide itself.
class FileSystemTest : public PathTestSupport::TempFolderTest {
protected:
    std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    // Every entry of the folder, so a test can see that no temporary file was left behind.
    std::vector<std::string> Entries(const fs::path& folder) {
        // A directory iterator gives entries in no fixed order, so the names are sorted to be
        // compared with a literal list.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileSystemTest, RelativeTextsAreRefusedNamingTheOperationAndParameter) {
    FileSystem& files = *fileSystem;
    // No file is made here. The calls that pair it with a relative destination must complain about
    // the destination, which shows that the arguments are checked before the disk is looked at.
    const std::string rooted = Text("x");
    const std::vector<std::uint8_t> bytes{1, 2};
    struct Case {
        const char* operation;
        const char* param;
        const char* offending;
        std::function<void()> call;
    };
    // Two rules show in the rows. The existence checks throw for a relative path where they could
    // have answered false. When both paths of a copy or move are relative, the source is the one
    // reported.
    const std::vector<Case> cases = {
        {"ReadAllBytes", "path", "rel/x", [&] { files.ReadAllBytes("rel/x"); }},
        {"ReadAllText", "path", "rel/x", [&] { files.ReadAllText("rel/x"); }},
        {"ReadAllLines", "path", "rel/x", [&] { files.ReadAllLines("rel/x"); }},
        {"OpenRead", "path", "rel/x", [&] { files.OpenRead("rel/x"); }},
        {"OpenWrite", "path", "rel/x", [&] { files.OpenWrite("rel/x", SimpleIO::FileMode::Create); }},
        {"WriteAllBytes", "path", "rel/x", [&] { files.WriteAllBytes("rel/x", bytes, 1); }},
        {"WriteAllText", "path", "rel/x", [&] { files.WriteAllText("rel/x", "t"); }},
        {"WriteLine", "path", "rel/x", [&] { files.WriteLine("rel/x", "t"); }},
        {"FileExists", "filename", "rel/x", [&] { files.FileExists("rel/x"); }},
        {"FileDelete", "path", "rel/x", [&] { files.FileDelete("rel/x"); }},
        {"DirectoryExists", "path", "rel", [&] { files.DirectoryExists("rel"); }},
        {"DirectoryCreate", "path", "rel", [&] { files.DirectoryCreate("rel"); }},
        {"DirectoryDelete", "path", "rel", [&] { files.DirectoryDelete("rel", true); }},
        {"GetFiles", "path", "rel", [&] { files.GetFiles("rel", "*", SearchOption::AllDirectories); }},
        {"GetDirectories", "path", "rel", [&] { files.GetDirectories("rel"); }},
        {"FileCopy", "destFileName", "rel/y", [&] { files.FileCopy(rooted, "rel/y", true); }},
        {"FileCopy", "sourceFileName", "rel/x", [&] { files.FileCopy("rel/x", "rel/y", true); }},
        {"FileMove", "destFileName", "rel/y", [&] { files.FileMove(rooted, "rel/y"); }},
        {"FileMove", "sourceFileName", "rel/x", [&] { files.FileMove("rel/x", rooted); }},
        {"DirectoryMove", "dest", "rel", [&] { files.DirectoryMove(rooted, "rel"); }},
        {"DirectoryMove", "source", "rel", [&] { files.DirectoryMove("rel", "rel2"); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // ADD_FAILURE records the fault and lets the loop go on, so one run reports all
            // operations that accept a relative path.
            ADD_FAILURE() << c.operation << " accepted a relative path";
        } catch (const Engine::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param) << c.operation;
            // The first row, for example, must give: ReadAllBytes requires a rooted path but got
            // rel/x (Parameter 'path').
            EXPECT_EQ(std::string(e.what()), std::string(c.operation) + " requires a rooted path but got " + c.offending +
                                                 " (Parameter '" + c.param + "')");
        }
    }
    // Kept out of the table because this message does not repeat the refused text.
    try {
        files.SetCurrentDirectory("rel");
        ADD_FAILURE() << "a relative current directory was accepted";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "value");
        EXPECT_EQ(std::string(e.what()), "SetCurrentDirectory requires a rooted path (Parameter 'value')");
    }
    // The refused call must leave the previous folder in place.
    EXPECT_EQ(files.CurrentDirectory(), Text());
    // The folder need not exist: the layer keeps the text without looking at the disk.
    files.SetCurrentDirectory("/elsewhere");
    EXPECT_EQ(files.CurrentDirectory(), "/elsewhere");
    // A new layer starts in the process's working folder and does not take over what was set on
    // the other one.
    EXPECT_EQ(FileSystem().CurrentDirectory(), fs::current_path().string());
}

TEST_F(FileSystemTest, WriteWithLengthReplacesTheWholeFile) {
    WriteFile(root / "save.bin", "a much longer old content");
    // Only the first three of the ten bytes are written, and nothing of the longer old content may
    // remain behind them.
    fileSystem->WriteAllBytes(Text("save.bin"), Bytes("0123456789"), 3);
    EXPECT_EQ(ReadFile(root / "save.bin"), "012");
    // A length of zero is valid and still creates the file.
    fileSystem->WriteAllBytes(Text("fresh.bin"), Bytes("xyz"), 0);
    EXPECT_EQ(fs::file_size(root / "fresh.bin"), 0u);

    // A length of 3 for two bytes, or a negative one, is refused before the file is opened for
    // writing, so the earlier "012" survives.
    EXPECT_THROW(fileSystem->WriteAllBytes(Text("save.bin"), Bytes("ab"), 3), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(fileSystem->WriteAllBytes(Text("save.bin"), Bytes("ab"), -1), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(ReadFile(root / "save.bin"), "012");
}

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileWhole) {
    WriteFile(root / "save.bin", "old save");
    // Owner-only permissions differ from what a new file usually gets, so the check at the end can
    // tell whether they were carried over to the replacement.
    fs::permissions(root / "save.bin", fs::perms::owner_read | fs::perms::owner_write);
    // One entry for each way of replacing a file, including a copy over an existing one, since all
    // of them have to keep the old content on failure.
    const std::vector<std::function<void()>> writes = {
        [&] { fileSystem->WriteAllBytes(Text("save.bin"), Bytes("new save data"), 13); },
        [&] { fileSystem->WriteAllBytes(Text("save.bin"), Bytes("new save data")); },
        [&] { fileSystem->WriteAllText(Text("save.bin"), "new save data"); },
        [&] { fileSystem->WriteAllLines(Text("save.bin"), {"new", "save"}); },
        [&] { fileSystem->FileCopy(Text("other.bin"), Text("save.bin"), true); },
    };
    WriteFile(root / "other.bin", "other content");
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // Set again in each round because it affects one write only.
        fileSystem->FailNextWrite(4);
        EXPECT_THROW(writes[i](), Engine::IOException) << "write " << i;
        EXPECT_EQ(ReadFile(root / "save.bin"), "old save") << "write " << i;
        // Exactly the two known files may be there; a leftover temporary file would show up as a
        // third name.
        EXPECT_EQ(Entries(root), (std::vector<std::string>{"other.bin", "save.bin"})) << "write " << i;
    }
    // The failure is one-shot; the next write goes through and keeps the file's permissions.
    fileSystem->WriteAllText(Text("save.bin"), "new save");
    EXPECT_EQ(ReadFile(root / "save.bin"), "new save");
    // The mask drops the file type bits and compares the permission bits alone.
    EXPECT_EQ(fs::status(root / "save.bin").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(root), (std::vector<std::string>{"other.bin", "save.bin"}));
}

TEST_F(FileSystemTest, WritingThroughALinkReplacesTheLinkedFile) {
    WriteFile(root / "real.txt", "old");
    fs::create_symlink(root / "real.txt", root / "link.txt");
    // Renaming a new file onto the link's own path would replace the link with a plain file and
    // leave real.txt old, so the write has to go to the link's target.
    fileSystem->WriteAllText(Text("link.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(root / "link.txt"));
    EXPECT_EQ(ReadFile(root / "real.txt"), "new");
}

TEST_F(FileSystemTest, RecursiveListingSurvivesFolderLinkCycles) {
    WriteFile(root / "tree/a.txt", "a");
    WriteFile(root / "tree/sub/b.txt", "b");
    WriteFile(root / "tree/sub/deeper/c.txt", "c");
    // These three links lead two levels up, one level up and to the folder they sit in. A walk
    // that entered any of them would list files again under longer and longer paths.
    fs::create_directory_symlink(root / "tree", root / "tree/sub/toRoot");
    fs::create_directory_symlink(root / "tree/sub", root / "tree/sub/deeper/toParent");
    fs::create_directory_symlink(root / "tree/sub/deeper", root / "tree/sub/deeper/toSelf");

    // Each file must appear once, under its direct path and not through a link.
    std::vector<std::string> files = fileSystem->GetFiles(Text("tree"), "*", SearchOption::AllDirectories);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{Text("tree/a.txt"), Text("tree/sub/b.txt"), Text("tree/sub/deeper/c.txt")}));

    // The links are listed as folders, but never walked into.
    std::vector<std::string> folders = fileSystem->GetDirectories(Text("tree"), "*", SearchOption::AllDirectories);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{Text("tree/sub"), Text("tree/sub/deeper"), Text("tree/sub/deeper/toParent"),
                                                 Text("tree/sub/deeper/toSelf"), Text("tree/sub/toRoot")}));
}

// A link to a sibling folder is a folder like any other: its files are listed again under it.
// Only links back up the walk are skipped, however deep they sit.
TEST_F(FileSystemTest, RecursiveListingFollowsLinksToSiblings) {
    WriteFile(root / "tree/a/x.txt", "x");
    WriteFile(root / "tree/b/y.txt", "y");
    // toSibling leads to a folder outside the current chain, so it is walked. The toTop link below
    // leads back to the start and is not.
    fs::create_directory_symlink(root / "tree/b", root / "tree/a/toSibling");
    fs::create_directory_symlink(root / "tree", root / "tree/b/toTop");

    std::vector<std::string> files = fileSystem->GetFiles(Text("tree"), "*", SearchOption::AllDirectories);
    std::sort(files.begin(), files.end());
    // y.txt appears twice, once through the link and once in its own folder, so a result can hold
    // two paths to the same file.
    EXPECT_EQ(files, (std::vector<std::string>{Text("tree/a/toSibling/y.txt"), Text("tree/a/x.txt"), Text("tree/b/y.txt")}));

    std::vector<std::string> folders = fileSystem->GetDirectories(Text("tree"), "*", SearchOption::AllDirectories);
    std::sort(folders.begin(), folders.end());
    // toTop is met twice, under tree/b and under tree/a/toSibling. Both times it is listed and not
    // entered, because tree is already on the way down to it.
    EXPECT_EQ(folders, (std::vector<std::string>{Text("tree/a"), Text("tree/a/toSibling"), Text("tree/a/toSibling/toTop"),
                                                 Text("tree/b"), Text("tree/b/toTop")}));
}

TEST_F(FileSystemTest, ListingsFilterByWildcards) {
    for (const char* name : {"a.txt", "b.txt", "c.bin", "ab.bin"}) WriteFile(root / name, "x");
    WriteFile(root / "sub/d.txt", "x");
    fs::create_directory(root / "sub2");
    // Compared without sorting, so the listing itself has to return the names in order.
    EXPECT_EQ(fileSystem->GetFiles(Text(), "*.txt"), (std::vector<std::string>{Text("a.txt"), Text("b.txt")}));
    // A question mark stands for exactly one character, so c.bin matches and ab.bin does not.
    EXPECT_EQ(fileSystem->GetFiles(Text(), "?.bin"), (std::vector<std::string>{Text("c.bin")}));
    // Four files lie directly in the folder; the two folders and sub/d.txt are not counted.
    EXPECT_EQ(fileSystem->GetFiles(Text(), "*", SearchOption::TopDirectoryOnly).size(), 4u);
    // a.txt, b.txt and sub/d.txt: the pattern is applied to the file name at each level.
    EXPECT_EQ(fileSystem->GetFiles(Text(), "*.txt", SearchOption::AllDirectories).size(), 3u);
    EXPECT_EQ(fileSystem->GetDirectories(Text()), (std::vector<std::string>{Text("sub"), Text("sub2")}));
    EXPECT_EQ(fileSystem->GetDirectories(Text(), "*2"), (std::vector<std::string>{Text("sub2")}));
    // A missing folder is an error and not an empty list.
    EXPECT_THROW(fileSystem->GetFiles(Text("missing")), SimpleIO::DirectoryNotFoundException);
}

TEST_F(FileSystemTest, MoveReplacesADestinationInOneStep) {
    WriteFile(root / "new.txt", "new");
    WriteFile(root / "old.txt", "old");
    // A rename keeps the inode number, while a copy would write into another file. The number
    // therefore tells the two apart where the content cannot.
    auto inode = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    };
    auto movedInode = inode(root / "new.txt");
    // The destination exists already, and the move replaces it without being asked to.
    fileSystem->FileMove(Text("new.txt"), Text("old.txt"));
    EXPECT_EQ(ReadFile(root / "old.txt"), "new");
    EXPECT_EQ(inode(root / "old.txt"), movedInode);  // renamed, not copied over a deleted file
    EXPECT_FALSE(fs::exists(root / "new.txt"));

    // A move that cannot happen leaves the destination alone.
    EXPECT_THROW(fileSystem->FileMove(Text("gone.txt"), Text("old.txt")), SimpleIO::FileNotFoundException);
    EXPECT_EQ(ReadFile(root / "old.txt"), "new");

    fs::create_directories(root / "dirA/inner");
    fs::create_directory(root / "dirB");
    // Unlike a file, an existing destination folder is refused, even though dirB is empty.
    EXPECT_THROW(fileSystem->DirectoryMove(Text("dirA"), Text("dirB")), Engine::IOException);
    fileSystem->DirectoryMove(Text("dirA"), Text("dirC"));
    EXPECT_TRUE(fs::is_directory(root / "dirC/inner"));
}

TEST_F(FileSystemTest, CopyDeleteAndTheirErrors) {
    WriteFile(root / "a.txt", "a");
    WriteFile(root / "b.txt", "b");
    // Without the overwrite flag an existing destination is an error, and its content stays.
    EXPECT_THROW(fileSystem->FileCopy(Text("a.txt"), Text("b.txt"), false), Engine::IOException);
    EXPECT_EQ(ReadFile(root / "b.txt"), "b");
    fileSystem->FileCopy(Text("a.txt"), Text("b.txt"), true);
    EXPECT_EQ(ReadFile(root / "b.txt"), "a");
    EXPECT_THROW(fileSystem->FileCopy(Text("none.txt"), Text("c.txt"), true), SimpleIO::FileNotFoundException);

    // The error tells a missing file in an existing folder from a missing folder, so a caller can
    // decide whether to create the folder.
    EXPECT_THROW(fileSystem->ReadAllBytes(Text("none.txt")), SimpleIO::FileNotFoundException);
    EXPECT_THROW(fileSystem->ReadAllBytes(Text("nowhere/none.txt")), SimpleIO::DirectoryNotFoundException);
    EXPECT_THROW(fileSystem->WriteAllText(Text("nowhere/none.txt"), "x"), SimpleIO::DirectoryNotFoundException);

    WriteFile(root / "full/f.txt", "f");
    // Without the recursive flag only an empty folder can be deleted.
    EXPECT_THROW(fileSystem->DirectoryDelete(Text("full"), false), Engine::IOException);
    fileSystem->DirectoryDelete(Text("full"), true);
    EXPECT_FALSE(fs::exists(root / "full"));
    // Deleting a missing folder throws, whereas deleting a missing file at the end of this test
    // does nothing.
    EXPECT_THROW(fileSystem->DirectoryDelete(Text("full"), true), SimpleIO::DirectoryNotFoundException);

    // Deleting a link to a folder removes the link only.
    WriteFile(root / "kept/k.txt", "k");
    fs::create_directory_symlink(root / "kept", root / "link");
    // Recursive deletion is asked for on purpose: it must stop at the link and not empty the
    // folder behind it.
    fileSystem->DirectoryDelete(Text("link"), true);
    EXPECT_TRUE(fs::exists(root / "kept/k.txt"));

    fileSystem->FileDelete(Text("a.txt"));
    EXPECT_FALSE(fs::exists(root / "a.txt"));
    fileSystem->FileDelete(Text("a.txt"));  // already gone: nothing to do
}

TEST_F(FileSystemTest, TextReadersAndAppendingWriters) {
    // The mark is dropped from the text, so the result starts with h.
    WriteFile(root / "bom.txt", "\xEF\xBB\xBFh\xC3\xA9llo");
    EXPECT_EQ(fileSystem->ReadAllText(Text("bom.txt")), "h\xC3\xA9llo");
    // The length is given because the literal contains zero bytes. FF FE marks little-endian
    // UTF-16, and the text comes back as UTF-8.
    WriteFile(root / "utf16.txt", std::string("\xFF\xFEh\0\xE9\0", 6));
    EXPECT_EQ(fileSystem->ReadAllText(Text("utf16.txt")), "h\xC3\xA9");
    // All three line endings count, CR LF as a single one, and the newline at the end does not add
    // an empty fifth line.
    WriteFile(root / "lines.txt", "one\r\ntwo\nthree\rfour\n");
    EXPECT_EQ(fileSystem->ReadAllLines(Text("lines.txt")), (std::vector<std::string>{"one", "two", "three", "four"}));

    // The file does not exist yet: WriteLine creates it, and later line writes add to its end.
    // WriteAllLines below replaces the content instead.
    fileSystem->WriteLine(Text("log.txt"), "first");
    fileSystem->WriteLines(Text("log.txt"), {"second", "third"});
    EXPECT_EQ(ReadFile(root / "log.txt"), "first\nsecond\nthird\n");
    fileSystem->WriteAllLines(Text("log.txt"), {"only"});
    EXPECT_EQ(ReadFile(root / "log.txt"), "only\n");

    // CreateNew insists that the file is absent and Open that it is present, so each fails here
    // for the opposite reason.
    EXPECT_THROW(fileSystem->OpenWrite(Text("log.txt"), SimpleIO::FileMode::CreateNew), Engine::IOException);
    EXPECT_THROW(fileSystem->OpenWrite(Text("none.txt"), SimpleIO::FileMode::Open), SimpleIO::FileNotFoundException);
    {
        // The block ends the stream's life, which flushes and closes it before the file is read
        // back.
        auto stream = fileSystem->OpenWrite(Text("log.txt"), SimpleIO::FileMode::Append);
        *stream << "more\n";
    }
    EXPECT_EQ(ReadFile(root / "log.txt"), "only\nmore\n");
    {
        // OpenOrCreate starts at the beginning and does not cut the file, so "ON" covers the first
        // two letters of "only" and the rest stays.
        auto stream = fileSystem->OpenWrite(Text("log.txt"), SimpleIO::FileMode::OpenOrCreate);
        *stream << "ON";
    }
    EXPECT_EQ(ReadFile(root / "log.txt"), "ONly\nmore\n");
    std::string read;
    *fileSystem->OpenRead(Text("log.txt")) >> read;
    EXPECT_EQ(read, "ONly");
}

TEST_F(FileSystemTest, TextInAChosenEncoding) {
    using SimpleIO::Encoding;
    const std::string text = "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5";  // "hé € (a note)": 2-, 3- and 4-byte characters
    struct Case {
        const char* name;
        Encoding encoding;
        std::string bytes;
        // What reads back: characters the encoding cannot hold became '?'.
        std::string readBack;
    };
    // Literals with zero bytes carry their length, or they would end at the first zero. UTF-16
    // takes a 2-byte mark, five 2-byte characters and one 4-byte surrogate pair, 16 bytes in all;
    // UTF-32 takes a 4-byte mark and six 4-byte characters, 28. In ASCII each character that does
    // not fit becomes a single '?', however many bytes it had in UTF-8.
    const std::vector<Case> cases = {
        {"UTF8", Encoding::UTF8(), "\xEF\xBB\xBF" + text, text},
        {"UTF8WithoutMark", Encoding::UTF8WithoutMark(), text, text},
        {"Unicode", Encoding::Unicode(), std::string("\xFF\xFEh\0\xE9\0 \0\xAC\x20 \0\x3C\xD8\xB5\xDF", 16), text},
        {"BigEndianUnicode", Encoding::BigEndianUnicode(), std::string("\xFE\xFF\0h\0\xE9\0 \x20\xAC\0 \xD8\x3C\xDF\xB5", 16),
         text},
        {"UTF32", Encoding::UTF32(),
         std::string("\xFF\xFE\0\0h\0\0\0\xE9\0\0\0 \0\0\0\xAC\x20\0\0 \0\0\0\xB5\xF3\x01\0", 28), text},
        {"ASCII", Encoding::ASCII(), "h? ? ?", "h? ? ?"},
        {"Latin1", Encoding::Latin1(), "h\xE9 ? ?", "h\xC3\xA9 ? ?"},
    };
    for (const Case& c : cases) {
        const std::string file = Text(std::string(c.name) + ".txt");
        fileSystem->WriteAllText(file, text, c.encoding);
        // The raw bytes are checked before reading back, since a writer and a reader with the same
        // mistake would still agree with each other.
        EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
        EXPECT_EQ(fileSystem->ReadAllText(file, c.encoding), c.readBack) << c.name;
        // Through a path value too, and a byte-order mark wins over the encoding asked for.
        SimpleIO::SPath(file).WriteAllText(text, c.encoding);
        EXPECT_EQ(SimpleIO::SPath(file).ReadAllText(c.encoding), c.readBack) << c.name;
        // Only files with a mark can be read correctly under the wrong encoding; without one,
        // Latin1 would turn each byte into a character of its own.
        if (c.encoding.writesByteOrderMark()) {
            EXPECT_EQ(SimpleIO::SPath(file).ReadAllText(Encoding::Latin1()), c.readBack) << c.name;
        }
    }
    // Without a mark the bytes are read in the encoding given; damaged bytes do not stop the read.
    WriteFile(root / "latin.txt", "caf\xE9");
    // The single byte E9 is é in Latin1. In UTF-8 it opens a three-byte sequence that is cut off,
    // so it becomes the replacement character EF BF BD, and ASCII gives '?'.
    EXPECT_EQ(fileSystem->ReadAllText(Text("latin.txt"), Encoding::Latin1()), "caf\xC3\xA9");
    EXPECT_EQ(fileSystem->ReadAllText(Text("latin.txt"), Encoding::UTF8()), "caf\xEF\xBF\xBD");
    EXPECT_EQ(fileSystem->ReadAllText(Text("latin.txt"), Encoding::ASCII()), "caf?");
    // After the mark and h come D83C, a high surrogate with no partner, and one leftover byte.
    // Each turns into one replacement character, so two follow the h.
    WriteFile(root / "odd.txt", std::string("\xFF\xFEh\0\x3C\xD8x", 7));  // lone surrogate, odd last byte
    EXPECT_EQ(fileSystem->ReadAllText(Text("odd.txt"), Encoding::UTF8()), "h\xEF\xBF\xBD\xEF\xBF\xBD");
    // The overloads that take an encoding check for a rooted path as well.
    EXPECT_THROW(fileSystem->ReadAllText("rel.txt", Encoding::UTF8()), Engine::ArgumentException);
    EXPECT_THROW(fileSystem->WriteAllText("rel.txt", "x", Encoding::UTF8()), Engine::ArgumentException);
}

TEST_F(FileSystemTest, PlatformPathPrimitives) {
    FileSystem files;
    struct Case {
        std::string actual, expected;
    };
    // The less obvious rules: a dot in a folder name is not an extension, an empty extension
    // leaves the bare dot, a rooted second part replaces the first, only the last extension is
    // removed, and a full path loses its trailing separator.
    for (const Case& c : std::vector<Case>{
             {files.ChangeExtension("/d/f.txt", ".json"), "/d/f.json"},
             {files.ChangeExtension("/d.x/f", "txt"), "/d.x/f.txt"},
             {files.ChangeExtension("f.txt", ""), "f."},
             {files.Combine("/a", "b"), "/a/b"},
             {files.Combine("/a/", "b"), "/a/b"},
             {files.Combine("/a", "/b"), "/b"},
             {files.Combine("/a", "b", "c"), "/a/b/c"},
             {files.GetFileNameWithoutExtension("/d/f.tar.gz"), "f.tar"},
             {files.GetFileNameWithoutExtension("/d.x/f"), "f"},
             {files.GetFullPath("/a/./b/../c/"), "/a/c"},
         })
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_TRUE(FileSystem::IsPathRooted("/x"));
    EXPECT_FALSE(FileSystem::IsPathRooted("x/y"));
    EXPECT_EQ(files.GetRandomFileName().size(), 12u);
    EXPECT_EQ(files.DirectorySeparatorChar(), '/');

    WriteFile(root / "real/f", "x");
    fs::create_directory_symlink(root / "real", root / "alias");
    // The linked folder is replaced by its real location, even though the link is not the last
    // part of the path.
    EXPECT_EQ(files.Resolve(Text("alias/f")), Text("real/f"));
    // A path that does not exist comes back unchanged and is not an error.
    EXPECT_EQ(files.Resolve(Text("missing/f")), Text("missing/f"));
}

TEST_F(FileSystemTest, PlatformFlagsAnswerFromOverrides) {
    FileSystem files;
    // The expected answer depends on the machine running the test, so it is taken from whether
    // /proc is a folder, not written down as a constant.
    EXPECT_EQ(files.IsLinux(), fs::is_directory("/proc"));
    EXPECT_EQ(files.IsMac(), !fs::is_directory("/proc"));
    EXPECT_FALSE(files.IsWindows());
    // An override wins over the detected platform, so code for other systems can be tested here.
    files.SetIsWindows(true);
    files.SetIsLinux(false);
    EXPECT_TRUE(files.IsWindows());
    EXPECT_FALSE(files.IsLinux());
}

TEST_F(FileSystemTest, SpecialFoldersAreCachedAndOverridable) {
    // These variables can name the folders directly, so they are unset to make the answers depend
    // on the home folder alone.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    FileSystem files;
    files.SetHomeDirectory("/home/tester");
    // Both flags are set so that the Linux rules apply on any machine running the test.
    files.SetIsLinux(true);
    files.SetIsMac(false);
    EXPECT_EQ(files.AppData(), "/home/tester/.config");
    EXPECT_EQ(files.LocalAppData(), "/home/tester/.local/share");
    EXPECT_EQ(files.CommonAppData(), "/home/tester/.config");
    EXPECT_EQ(files.GetFolderPath(SimpleIO::SpecialFolder::Desktop), "");
    // AppData was worked out from the first home folder and is kept, so a home folder must be set
    // before the first question to have an effect.
    files.SetHomeDirectory("/home/other");
    EXPECT_EQ(files.AppData(), "/home/tester/.config");  // cached
    // An explicit value replaces the cached one, and GetFolderPath answers from the same place as
    // AppData.
    files.SetAppData("/custom");
    EXPECT_EQ(files.GetFolderPath(SimpleIO::SpecialFolder::ApplicationData), "/custom");

    // A second layer is needed because the first one already holds its cached Linux answers.
    FileSystem mac;
    mac.SetIsMac(true);
    mac.SetIsLinux(false);
    mac.SetHomeDirectory("/Users/t");
    EXPECT_EQ(mac.AppData(), "/Users/t/Library/Preferences");
    EXPECT_EQ(mac.LocalAppData(), "/Users/t/Library/Application Support");
}

// The layer the path values make for themselves resolves relative paths in the data folder, not
// in whatever folder the program was started from.
TEST_F(FileSystemTest, TheDefaultLayerWorksInTheDataFolder) {
    // Set before the layer is asked for anything, so the default layer can take its current folder
    // from here.
    Engine::PersistentData::SetPath(root / "data");
    SimpleIO::SPath::SetFileSystem(nullptr);
    // The data path is static, and later tests must not inherit a folder that is about to be
    // removed.
    struct Restore {
        ~Restore() { Engine::PersistentData::SetPath({}); }
    } restore;
    EXPECT_EQ(SimpleIO::SPath::FileSystem().CurrentDirectory(), Text("data"));
    // Checked before anything is written, so that a fault cannot leave files in the working folder.
    ASSERT_EQ(SimpleIO::SPath("saves/note.txt").MakeAbsolute(), Path("data/saves/note.txt"));
    EXPECT_EQ(SimpleIO::SPath::CurrentDirectory(), Path("data"));
    // The data folder does not exist yet: writing makes it.
    SimpleIO::SPath("saves/note.txt").WriteAllText("here");
    EXPECT_EQ(ReadFile(root / "data/saves/note.txt"), "here");
}

// One object is used before and after HOME is set, to show that a failed lookup is not remembered
// as the answer.
TEST_F(FileSystemTest, AnUnsetHomeFailsAndCachesNothing) {
    FileSystem files;
    files.SetIsLinux(true);
    {
        // The block limits how long HOME is unset; its old value is back before the second
        // ScopedEnv takes over.
        ScopedEnv home("HOME", nullptr);
        EXPECT_THROW_MESSAGE(files.HomeDirectory(), Engine::ArgumentNullException,
                             "In , 'path' must not be null (Parameter 'path')");
    }
    ScopedEnv home("HOME", "/home//someone/");
    // The value is also tidied: the double separator becomes one and the trailing one is dropped.
    EXPECT_EQ(files.HomeDirectory(), "/home/someone");
}

}  // namespace
