// The path value on its own: parsing, text forms, comparison and the relations between paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "foundation/save/paths/Extensions.h"
#include "foundation/save/paths/FileSystem.h"
#include "foundation/save/paths/SPath.h"
#include "tests/foundation/save/paths/PathTestSupport.h"

using SimpleIO::SlashMode;
using SimpleIO::SPath;

namespace {

// Checks how a path text becomes a relative flag, a drive and a list of names, and how those parts
// behave when printed, compared, combined and related to other paths. Tables of cases drive much
// of it, and the loops stream the input into the failure message so that a failing row can be
// found. The file layer is static state that outlives a test, so the fixture resets it before and
// after. Tests that depend on letter case or on the working directory install their own layer
// before building paths. The constants here are the refusal texts that the exception checks
// expect.
const char* const kPastRoot = "You cannot create a path that tries to .. past the root";
const char* const kNullPath = "You are attemping an operation on an null path";
const char* const kRootOnly = "You are attempting an operation that is not valid on a root level directory";

// Each test starts from the platform's own file layer and leaves no override behind.
class SPathValueTest : public ::testing::Test {
protected:
    void SetUp() override { SPath::SetFileSystem(nullptr); }
    void TearDown() override { SPath::SetFileSystem(nullptr); }

    // A file layer answering like a platform whose names ignore case.
    static void UseCaseInsensitiveNames() {
        // The constructor argument is the directory that relative paths resolve against. The three
        // flags are set together so that the layer answers as exactly one platform, and TearDown
        // removes it again.
        auto fileSystem = std::make_shared<SimpleIO::FileSystem>("/base");
        fileSystem->SetIsWindows(true);
        fileSystem->SetIsLinux(false);
        fileSystem->SetIsMac(false);
        SPath::SetFileSystem(fileSystem);
    }
};

// One row of expected parts. The drive is written without its colon and is empty when there is
// none, and the names never contain a separator. So "C:\\Users\\x" is drive "C", names "Users" and
// "x", and forward text "C:/Users/x".
struct ParseCase {
    const char* text;
    bool isRelative;
    const char* drive;
    std::vector<std::string> elements;
    const char* forward;
};

// A ".." cancels the name before it, and in a relative path it stays when nothing is left to
// cancel: in "a/../../b" the first ".." removes "a", the second is kept, and "../b" remains. A "."
// survives only at the front of a relative path, and even there it gives way to a following "..".
// "C:" without a slash is an ordinary name, not a drive.
TEST_F(SPathValueTest, ParsesAndNormalisesTexts) {
    const std::vector<ParseCase> cases = {
        {"/a/./b/../c", false, "", {"a", "c"}, "/a/c"},
        {"a/../../b", true, "", {"..", "b"}, "../b"},
        {"../../a", true, "", {"..", "..", "a"}, "../../a"},
        {"./a", true, "", {".", "a"}, "./a"},
        {"/./a", false, "", {"a"}, "/a"},
        {"a/./b", true, "", {"a", "b"}, "a/b"},
        {"./..", true, "", {".."}, ".."},
        {"./../x", true, "", {"..", "x"}, "../x"},
        {"C:\\Users\\x", false, "C", {"Users", "x"}, "C:/Users/x"},
        {"C:/", false, "C", {}, "C:/"},
        {"C:", true, "", {"C:"}, "C:"},
        {"C:x", true, "", {"C:x"}, "C:x"},
        {"", true, "", {}, "."},
        {".", true, "", {"."}, "."},
        {"/", false, "", {}, "/"},
        {"a\\b/c", true, "", {"a", "b", "c"}, "a/b/c"},
        {"//x//y/", false, "", {"x", "y"}, "/x/y"},
        {"a/b/", true, "", {"a", "b"}, "a/b"},
    };
    for (const ParseCase& c : cases) {
        SPath path(c.text);
        // Even the empty text gives an initialized path, a relative one without names. That keeps
        // it apart from the null path made by the default constructor.
        EXPECT_TRUE(path.IsInitialized()) << c.text;
        EXPECT_EQ(path.IsRelative(), c.isRelative) << c.text;
        EXPECT_EQ(path.DriveLetter(), c.drive) << c.text;
        // The names are compared as well as the text because "" and "." both print as ".", while
        // one has no names and the other has the name ".".
        EXPECT_EQ(path.Elements(), c.elements) << c.text;
        EXPECT_EQ(path.ToString(SlashMode::Forward), c.forward) << c.text;
    }
}

// Only a letter before ":/" makes a drive; any other first character is part of a name.
TEST_F(SPathValueTest, OnlyALetterMakesADrive) {
    // In "x/../C:/y" the ".." removes "x" and leaves "C:" as the first name of a relative path.
    // Printed plainly, "C:/y" would read back as an absolute path on drive C, so the text gets the
    // prefix "_/../", which cancels itself when parsed. "/C:/x" needs no prefix, since its leading
    // slash already rules out a drive.
    const std::vector<ParseCase> cases = {
        {"c:/x", false, "c", {"x"}, "c:/x"},
        {"1:/x", true, "", {"1:", "x"}, "1:/x"},
        {".:/x", true, "", {".:", "x"}, ".:/x"},
        {"::/x", true, "", {"::", "x"}, "::/x"},
        {"x/../C:/y", true, "", {"C:", "y"}, "_/../C:/y"},
        {"/C:/x", false, "", {"C:", "x"}, "/C:/x"},
    };
    for (const ParseCase& c : cases) {
        SPath path(c.text);
        EXPECT_EQ(path.IsRelative(), c.isRelative) << c.text;
        EXPECT_EQ(path.DriveLetter(), c.drive) << c.text;
        EXPECT_EQ(path.Elements(), c.elements) << c.text;
        EXPECT_EQ(path.ToString(SlashMode::Forward), c.forward) << c.text;
    }
}

// Every text form reads back to the same path, with the same relativity and drive.
TEST_F(SPathValueTest, TextFormsParseBackToThemselves) {
    // Most of these texts carry a name that looks like a drive, in first place, further in, or
    // behind a real drive as in "D:/C:/x". The plain ones at the end keep the ordinary forms
    // covered.
    const char* texts[] = {"x/../C:/y", "x/../C:", "./C:/y", "a/C:/b", "C:", "C:/y", "c:\\a\\b", "/C:/x", "D:/C:/x",
                           "1:/x", "::/x", "../C:/y", "a/b", "/a/b", "./a", "..", "/"};
    for (const char* text : texts) {
        const SPath path(text);
        for (SlashMode mode : {SlashMode::Forward, SlashMode::Backward, SlashMode::Native}) {
            const SPath back(path.ToString(mode));
            // The flag, drive and names are compared besides the whole path, so the round trip
            // does not rest on operator== alone.
            EXPECT_EQ(back, path) << text << " printed " << path.ToString(mode);
            EXPECT_EQ(back.IsRelative(), path.IsRelative()) << text;
            EXPECT_EQ(back.DriveLetter(), path.DriveLetter()) << text;
            EXPECT_EQ(back.Elements(), path.Elements()) << text;
        }
    }
    // Relative forms made from absolute paths stay relative, whatever their first name.
    const SPath relative = SPath("/C:/x").MakeRelative();
    // Making "/C:/x" relative leaves the names untouched and changes the flag, so "C:" becomes the
    // first name without turning into a drive.
    EXPECT_TRUE(relative.IsRelative());
    EXPECT_EQ(relative.DriveLetter(), "");
    EXPECT_EQ(relative.Elements(), (std::vector<std::string>{"C:", "x"}));
    // Parsing the printed form is the real test here: a bare "C:/x" would come back absolute, on
    // drive C.
    EXPECT_TRUE(SPath(relative.ToString()).IsRelative());
    EXPECT_EQ(SPath("/C:/x").RelativeTo(SPath("/")), relative);
    EXPECT_EQ(SPath(SPath("/C:/x").RelativeTo(SPath("/")).ToString()), relative);
}

TEST_F(SPathValueTest, RefusesToClimbPastTheRootAndNullTexts) {
    // An absolute path has nowhere to keep a surplus "..", so it throws where a relative path
    // would keep it. In "/a/../.." the first ".." uses up "a" and the second meets the root; in
    // "/./.." the dot is dropped first and cancels nothing.
    for (const char* text : {"/..", "/a/../..", "C:/..", "/./.."})
        EXPECT_THROW_MESSAGE(SPath{text}, Engine::ArgumentException, kPastRoot);
    // A hand-written try block gives access to ParamName as well as to the message.
    try {
        SPath path(static_cast<const char*>(nullptr));
        // Without this failure a parse that did not throw would pass unnoticed, because the catch
        // block would never run.
        ADD_FAILURE() << "a null text parsed";
    } catch (const Engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "path");
        EXPECT_EQ(std::string(e.what()), "In , 'path' must not be null (Parameter 'path')");
    }
    // The third argument is the method name placed after "In " in the message. The type is spelled
    // out because a bare nullptr gives the template nothing to deduce it from.
    EXPECT_THROW_MESSAGE(SPath::EnsureNotNull<int>(nullptr, "value", "Load"), Engine::ArgumentNullException,
                         "In Load, 'value' must not be null (Parameter 'value')");
}

TEST_F(SPathValueTest, TryParseReportsFailureInsteadOfThrowing) {
    struct Case {
        const char* text;
        bool success;
    };
    // The empty text is where TryParse and the constructor differ: the constructor accepts it as
    // an empty relative path, TryParse reports failure. "." succeeds in both.
    for (const Case& c : std::vector<Case>{{"", false}, {"/", true}, {"a", true}, {".", true}, {"/..", false}, {"/a/../..", false}}) {
        auto [path, success] = SPath::TryParse(c.text);
        EXPECT_EQ(success, c.success) << c.text;
    }
    // A failed parse hands back the null path, so a caller that ignores the flag meets a refusal
    // at the first operation that needs a real path.
    EXPECT_FALSE(SPath::TryParse("/..").first.IsInitialized());
    auto [none, parsed] = SPath::TryParse(static_cast<const char*>(nullptr));
    EXPECT_FALSE(parsed);
    EXPECT_FALSE(none.IsInitialized());
    // ToSPath turns a null text into the null path, where the constructor throws.
    EXPECT_FALSE(SimpleIO::Extensions::ToSPath(static_cast<const char*>(nullptr)).IsInitialized());
}

TEST_F(SPathValueTest, TextFormsFollowTheSlashMode) {
    SPath drive("C:/Users/x");
    EXPECT_EQ(drive.ToString(SlashMode::Backward), "C:\\Users\\x");
    EXPECT_EQ(drive.ToString(), "C:/Users/x");  // native on this platform
    EXPECT_EQ(std::string(drive), drive.ToString());
    // A root keeps its separator although it has no names. Otherwise it would print as an empty
    // text, which is the form of the null path below.
    EXPECT_EQ(SPath("/").ToString(SlashMode::Backward), "\\");
    EXPECT_EQ(SPath("C:\\").ToString(SlashMode::Backward), "C:\\");
    EXPECT_EQ(SPath("a/b").InQuotes(SlashMode::Backward), "\"a\\b\"");
    EXPECT_EQ(SPath::Default.ToString(), "");
    EXPECT_EQ(SPath().InQuotes(), "\"\"");
    // The dot is added only when it is missing, so both spellings give the same extension.
    EXPECT_EQ(SPath::WithDot("json"), ".json");
    EXPECT_EQ(SPath::WithDot(".json"), ".json");
    EXPECT_EQ(SPath::Slash(SlashMode::Native), '/');
    EXPECT_EQ(SimpleIO::Extensions::InQuotes({SPath("/a"), SPath("b")}, SlashMode::Forward),
              (std::vector<std::string>{"\"/a\"", "\"b\""}));
}

TEST_F(SPathValueTest, EqualityAndHashing) {
    struct Case {
        SPath a, b;
        bool equal;
    };
    // Equality looks at the parts, not at the printed text: "." and "" print alike but differ. The
    // null path equals another null path and not the empty one. The last row builds a path
    // directly from its names, relative flag and drive.
    const std::vector<Case> cases = {
        {SPath("a\\b"), SPath("a/b"), true},
        {SPath("A/b"), SPath("a/b"), false},
        {SPath("."), SPath(""), false},
        {SPath("/a"), SPath("a"), false},
        {SPath("/a/b"), SPath("/a/b/"), true},
        {SPath("C:/x"), SPath("D:/x"), false},
        {SPath("C:/x"), SPath("/x"), false},
        {SPath(), SPath::Default, true},
        {SPath(), SPath(""), false},
        {SPath({"a"}, true, ""), SPath("a"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " vs " << c.b.ToString();
        EXPECT_EQ(c.a != c.b, !c.equal);
        // Hashes are compared for equal pairs only, since unequal paths are free to share one.
        if (c.equal) {
            EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.a.ToString();
        }
    }
    // "/a/b" and "/a\\b" parse to the same names, so three entries leave two in the set.
    std::unordered_set<SPath> set{SPath("/a/b"), SPath("/a\\b"), SPath("/a/c")};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(SPathValueTest, NamesIgnoreCaseWhereThePlatformDoes) {
    // The layer goes in before the comparisons because it decides whether letter case counts.
    UseCaseInsensitiveNames();
    EXPECT_EQ(SPath("A/b"), SPath("a/B"));
    // Paths that are equal must hash alike here too, or a hash set would hold the same path twice.
    EXPECT_EQ(SPath("A/b").GetHashCode(), SPath("a/B").GetHashCode());
    EXPECT_EQ(SPath("c:/x"), SPath("C:/x"));
    EXPECT_EQ(SPath("/A").CompareTo(SPath("/a")), 0);
    EXPECT_TRUE(SPath("/A/b").IsChildOf(SPath("/a")));
}

TEST_F(SPathValueTest, OrdersByText) {
    std::vector<SPath> paths{SPath("/b"), SPath("/a/c"), SPath("a"), SPath("/a")};
    // The order is that of the characters in the text. '/' sorts before letters, which puts
    // absolute paths ahead of "a", and "/a" comes before "/a/c" because it is a prefix of it.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const SPath& p : paths) texts.push_back(p.ToString());
    EXPECT_EQ(texts, (std::vector<std::string>{"/a", "/a/c", "/b", "a"}));
    EXPECT_EQ(SPath(".").CompareTo(SPath("")), 0);  // same text, yet not equal
    // A CompareTo result of 0 therefore cannot stand in for ==.
    EXPECT_NE(SPath("."), SPath(""));
}

TEST_F(SPathValueTest, CombineNormalisesAgainstThisPath) {
    // The joined names are normalised as one path, so a ".." in the argument can remove names of
    // the path it is added to: "/x" with "../y" drops "x" and gives "/y".
    EXPECT_EQ(SPath("/x").Combine("../y"), SPath("/y"));
    EXPECT_EQ(SPath("a").Combine(SPath("./b")), SPath("a/b"));
    // The first ".." removes "a", and the second stays because the result is relative. The same
    // surplus on an absolute path throws, as the check on "/" shows.
    EXPECT_EQ(SPath("a").Combine("../../b").ToString(), "../b");
    EXPECT_EQ(SPath("/").Combine("."), SPath("/"));
    EXPECT_EQ(SPath(".").Combine("a").ToString(), "./a");
    EXPECT_EQ(SPath("/a").Combine("b", SPath("c"), std::string("d")), SPath("/a/b/c/d"));
    EXPECT_EQ(SPath("C:/a").Combine("b").ToString(), "C:/a/b");
    EXPECT_EQ(SPath("/a").Combine(""), SPath("/a"));
    EXPECT_THROW_MESSAGE(SPath("/").Combine("../y"), Engine::ArgumentException, kPastRoot);
    EXPECT_THROW_MESSAGE(SPath("a").Combine("/b"), Engine::ArgumentException, "You cannot .Combine a non-relative path");
    // A null argument is refused with the message for non-relative paths, unlike a null path that
    // Combine is called on, which gets the null path message.
    EXPECT_THROW_MESSAGE(SPath("a").Combine(SPath::Default), Engine::ArgumentException,
                         "You cannot .Combine a non-relative path");
}

TEST_F(SPathValueTest, ParentsNamesAndExtensions) {
    EXPECT_EQ(SPath("/a/b").Parent(), SPath("/a"));
    EXPECT_EQ(SPath("C:/a").Parent().ToString(), "C:/");
    // The parent of a single relative name is the empty path, and that one has no parent in turn.
    EXPECT_EQ(SPath("a").Parent(), SPath(""));
    // The parents come nearest first. They leave out the path itself and end with the root, or
    // with the empty path when the start is relative.
    EXPECT_EQ(SPath("/a/b").RecursiveParents(), (std::vector<SPath>{SPath("/a"), SPath("/")}));
    EXPECT_EQ(SPath("a/b").RecursiveParents(), (std::vector<SPath>{SPath("a"), SPath("")}));
    EXPECT_TRUE(SPath("").RecursiveParents().empty());
    EXPECT_THROW_MESSAGE(SPath("/").Parent(), Engine::InvalidOperationException, "Parent is called on an empty path");
    EXPECT_THROW_MESSAGE(SPath("").Parent(), Engine::InvalidOperationException, "Parent is called on an empty path");

    // Only the last dot separates the extension, so "archive.tar.GZ" has the extension ".GZ" and
    // keeps ".tar" in its name.
    SPath file("/d/archive.tar.GZ");
    EXPECT_EQ(file.FileName(), "archive.tar.GZ");
    EXPECT_EQ(file.FileNameWithoutExtension(), "archive.tar");
    EXPECT_EQ(file.ExtensionWithDot(), ".GZ");
    EXPECT_EQ(SPath("/d/f").ExtensionWithDot(), "");
    EXPECT_TRUE(file.HasExtension("gz"));
    // One match among several candidates is enough, and neither letter case nor a leading dot in
    // the candidate matters.
    EXPECT_TRUE(file.HasExtension("txt", ".Gz"));
    EXPECT_FALSE(file.HasExtension("tar"));
    // A name without an extension does not count as having the empty one.
    EXPECT_FALSE(SPath("/d/f").HasExtension(""));
    EXPECT_THROW_MESSAGE(SPath("/").FileName(), Engine::ArgumentException, kRootOnly);
    EXPECT_THROW_MESSAGE(SPath("/").ExtensionWithDot(), Engine::ArgumentException,
                         "A root directory does not have an extension");
    EXPECT_TRUE(SPath("/").IsRoot());
    // The root and the empty path both have no names; being absolute is what makes a root.
    EXPECT_FALSE(SPath("").IsRoot());
    EXPECT_TRUE(SPath("").IsEmpty());
}

TEST_F(SPathValueTest, ChangeExtension) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // An empty extension removes the old one together with its dot. The search for the dot stays
    // within the last name, so "/d.x/f" gains ".txt" and its directory is left alone.
    for (const Case& c : std::vector<Case>{{"/d/f.txt", "json", "/d/f.json"},
                                           {"/d/f.txt", ".json", "/d/f.json"},
                                           {"/d/f.txt", "", "/d/f"},
                                           {"/d/f", "json", "/d/f.json"},
                                           {"/d/f.tar.gz", "zip", "/d/f.tar.zip"},
                                           {"/d.x/f", "txt", "/d.x/f.txt"}})
        EXPECT_EQ(SPath(c.path).ChangeExtension(c.extension).ToString(), c.expected) << c.path << " " << c.extension;
    EXPECT_THROW_MESSAGE(SPath("/").ChangeExtension("x"), Engine::ArgumentException, kRootOnly);
}

TEST_F(SPathValueTest, OperationsOnTheNullPathAreRefused) {
    const SPath none;
    // Wrapping the calls in lambdas lets one loop check them one by one. Two of them pass the null
    // path as the argument of a valid path, which is refused just like calling on it.
    const std::vector<std::function<void()>> operations = {
        [&] { (void)none.IsEmpty(); },
        [&] { (void)none.Parent(); },
        [&] { (void)none.FileName(); },
        [&] { (void)none.Combine("a"); },
        [&] { (void)none.MakeAbsolute(); },
        [&] { (void)none.IsChildOf(SPath("/a")); },
        [&] { (void)SPath("/a").IsChildOf(none); },
        [&] { (void)SPath("/a").RelativeTo(none); },
        [&] { (void)none.Exists(); },
        [&] { (void)none.ReadAllBytes(); },
    };
    for (const auto& operation : operations)
        EXPECT_THROW_MESSAGE(operation(), Engine::InvalidOperationException, kNullPath);
    // Comparison and text forms work on it.
    EXPECT_EQ(none, SPath::Default);
    EXPECT_EQ(none.ToString(), "");
}

TEST_F(SPathValueTest, IsChildOfCountsAPathAsItsOwnChild) {
    struct Case {
        const char* path;
        const char* base;
        bool child;
    };
    // Whole names are compared, not text prefixes, so "/ab" is not inside "/a". The drive counts
    // too: "C:/a" is inside "C:/" but not inside "/".
    for (const Case& c : std::vector<Case>{{"/a/b", "/a", true},
                                           {"/a", "/a", true},
                                           {"/ab", "/a", false},
                                           {"/a", "/a/b", false},
                                           {"/a", "/", true},
                                           {"/", "/", true},
                                           {"C:/a", "/", false},
                                           {"C:/a", "C:/", true},
                                           {"a/b", "a", true},
                                           {"b", "a", false}})
        EXPECT_EQ(SPath(c.path).IsChildOf(c.base), c.child) << c.path << " in " << c.base;
    // Mixing a relative and an absolute path throws instead of answering false.
    EXPECT_THROW_MESSAGE(SPath("a").IsChildOf("/a"), Engine::ArgumentException,
                         "You can only call IsChildOf with two relative paths, or with two absolute paths");
}

TEST_F(SPathValueTest, RelativeToGivesCorrectNotShortestAnswers) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    };
    // The answer climbs from the base to a common parent and then descends. When the path lies
    // above the base, the climb goes one level past the path and names it again: from "/a/b/c/d"
    // to "/a/b" it is three steps up to "/a", then "b". Identical paths give ".".
    for (const Case& c : std::vector<Case>{{"/a/b/c", "/a/b/d", "../c"},
                                           {"/a/b/c", "/a", "b/c"},
                                           {"/a/b", "/a/b/c/d", "../../../b"},
                                           {"/a", "/a/b", "../../a"},
                                           {"/a", "/a", "."},
                                           {"/x/y", "/", "x/y"},
                                           {"C:/a/b", "C:/a/c", "../b"},
                                           {"a/b", "a/c", "../b"}}) {
        SPath relative = SPath(c.path).RelativeTo(SPath(c.base));
        EXPECT_TRUE(relative.IsRelative());
        // The result must not carry the drive, even when both inputs were on C.
        EXPECT_EQ(relative.DriveLetter(), "");
        EXPECT_EQ(relative.ToString(SlashMode::Forward), c.expected) << c.path << " to " << c.base;
    }
    EXPECT_THROW_MESSAGE(SPath("C:/a").RelativeTo(SPath("D:/a")), Engine::ArgumentException,
                         "Path.RelativeTo() was invoked with two paths that are on different volumes. invoked on: C:/a "
                         "asked to be made relative to: D:/a");
    EXPECT_THROW_MESSAGE(SPath("a/b").RelativeTo(SPath("c/d")), Engine::ArgumentException,
                         "Path.RelativeTo() was invoked with two relative paths that do not share a common parent.  "
                         "Invoked on: a/b asked to be made relative to: c/d");
    // The empty path has no parent to climb to, so it fails with a message of its own, in which it
    // appears as ".".
    EXPECT_THROW_MESSAGE(SPath("").RelativeTo(SPath("a")), Engine::ArgumentException,
                         "Path.RelativeTo() was unable to find a common parent between . and a");
}

TEST_F(SPathValueTest, GetCommonParent) {
    struct Case {
        const char* a;
        const char* b;
        // An empty optional is used because the null path has no text that would parse back to it.
        std::optional<std::string> expected;  // none: Default
    };
    // Absolute paths on the same drive share at least the root. Relative paths without a common
    // first name share nothing, and the answer is the null path, not the empty one.
    for (const Case& c : std::vector<Case>{{"/a/b/c", "/a/b/d", "/a/b"},
                                           {"/a", "/a/b", "/a"},
                                           {"/a/b", "/a", "/a"},
                                           {"/x", "/y", "/"},
                                           {"C:/a", "D:/a", std::nullopt},
                                           {"a/b", "a/c", "a"},
                                           {"a/b", "c/d", std::nullopt}}) {
        SPath common = SPath(c.a).GetCommonParent(SPath(c.b));
        if (c.expected)
            EXPECT_EQ(common, SPath(*c.expected)) << c.a << " & " << c.b;
        else
            EXPECT_FALSE(common.IsInitialized()) << c.a << " & " << c.b;
    }
}

TEST_F(SPathValueTest, AbsoluteAndRelativeForms) {
    // This directory is what MakeAbsolute puts in front of a relative path. It has two levels so
    // that "../y" can climb out of "dir" and still land in "/base".
    SPath::SetFileSystem(std::make_shared<SimpleIO::FileSystem>("/base/dir"));
    EXPECT_EQ(SPath("x/../y").MakeAbsolute(), SPath("/base/dir/y"));
    EXPECT_EQ(SPath("../y").MakeAbsolute(), SPath("/base/y"));
    EXPECT_EQ(SPath("/q").MakeAbsolute(), SPath("/q"));
    // Both the drive and the leading slash go, so the result no longer tells which volume it came
    // from.
    EXPECT_EQ(SPath("C:/a/b").MakeRelative(), SPath("a/b"));
    EXPECT_EQ(SPath("/").MakeRelative(), SPath(""));
    EXPECT_EQ(SPath("a").MakeRelative(), SPath("a"));
    EXPECT_THROW_MESSAGE(SPath("a").ParentContaining("b"), Engine::ArgumentException,
                         "You are attempting an operation on a Path that requires an absolute path, but the path is relative");
}

}  // namespace
