/*
 * Checks that AtomicFile::Write either replaces the whole file or throws an IOException and leaves
 * what was there. The failures are forced by putting folders where Write needs a file, first at
 * the temporary path and then at the target itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "PersistTempFolder.h"
#include "engine/core/Exceptions.h"
#include "engine/persist/AtomicFile.h"

using Engine::AtomicFile;

namespace {
// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The span only points into the text, which must outlive it; the string literals used here do.
std::span<const uint8_t> Span(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

TEST(AtomicFile, ReplacesWholeFilesAndCreatesFolders) {
    PersistTest::TempDataFolder folder("atomic");
    auto path = folder.Path() / "a" / "b" / "file.bin";
    AtomicFile::Write(path, Span("first, longer content"));
    // The second text is shorter, so overwriting in place without truncating would leave the tail
    // of the first.
    AtomicFile::Write(path, Span("second"));
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(path)));
}

TEST(AtomicFile, FailedWriteLeavesTheOldFile) {
    PersistTest::TempDataFolder folder("atomic-fail");
    auto path = folder.Path() / "file.bin";
    AtomicFile::Write(path, Span("old"));
    // A folder where the temporary file must go makes the write fail before the old file is touched.
    std::filesystem::create_directory(AtomicFile::TemporaryPath(path));
    EXPECT_THROW(AtomicFile::Write(path, Span("new")), Engine::IOException);
    EXPECT_EQ(ReadFile(path), "old");
    // Nor can a file be renamed over a folder.
    auto folderPath = folder.Path() / "taken";
    std::filesystem::create_directories(folderPath / "inside");
    EXPECT_THROW(AtomicFile::Write(folderPath, Span("x")), Engine::IOException);
    EXPECT_TRUE(std::filesystem::is_directory(folderPath / "inside"));
}
