/*
 * Gives each disk test a real folder of its own and points path operations at it. SetUp makes the
 * folder, then asks a virtual factory for a file layer rooted there and installs it through a
 * static SPath setter; TearDown uninstalls the layer before removing the folder. The installed
 * layer is shared state, so a test that swaps in another one relies on the same TearDown to clear
 * it. The read and write helpers use the standard library directly, so checks of disk content do
 * not pass through the code under test.
 */
#pragma once
// Shared set-up of the path tests: a fresh folder per test (removed afterwards) and a file layer
// whose current directory is that folder, installed for SPath and removed again at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "foundation/save/paths/FileSystem.h"
#include "foundation/save/paths/SPath.h"

namespace PathTestSupport {

// An unset and an empty variable both fall back to the system temporary folder.
inline std::filesystem::path TestTempBase() {
    const char* configured = std::getenv("ZEPHYN_TEST_TMP");
    std::filesystem::path base = configured != nullptr && *configured != '\0'
                                     ? std::filesystem::path(configured)
                                     : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    return base;
}

// Makes missing parents and replaces earlier content; binary mode keeps the bytes as given.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so an empty result alone does not prove
// that it exists.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied before the change, because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name.c_str(), _old->c_str(), 1);
        else
            ::unsetenv(_name.c_str());
    }

private:
    std::string _name;
    // Empty means the variable was unset, so the destructor unsets it instead of leaving an empty
    // value.
    std::optional<std::string> _old;
};

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (TestTempBase() / "paths-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Real path, so link resolution and listing compare like with like.
        root = std::filesystem::canonical(pattern);
        // Needs root to be set already, since the factory reads it.
        fileSystem = MakeFileSystem();
        SimpleIO::SPath::SetFileSystem(fileSystem);
    }

    void TearDown() override {
        SimpleIO::SPath::SetFileSystem(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Override this to run a whole fixture on another file layer.
    virtual std::shared_ptr<SimpleIO::FileSystem> MakeFileSystem() {
        return std::make_shared<SimpleIO::FileSystem>(root.string());
    }

    std::string Text(const std::string& relative = std::string()) const {
        // Joining an empty path would append a separator, so the root is returned as it stands.
        return relative.empty() ? root.string() : (root / relative).string();
    }
    SimpleIO::SPath Path(const std::string& relative = std::string()) const { return SimpleIO::SPath(Text(relative)); }

    std::filesystem::path root;
    std::shared_ptr<SimpleIO::FileSystem> fileSystem;
};

}  // namespace PathTestSupport

// Expects statement to throw exactly-or-derived Kind whose what() is message.
#define EXPECT_THROW_MESSAGE(statement, Kind, message)                              \
    do {                                                                            \
        try {                                                                       \
            statement;                                                              \
            ADD_FAILURE() << "expected " #Kind " from " #statement;                 \
        } catch (const Kind& caught) {                                              \
            EXPECT_EQ(std::string(caught.what()), std::string(message)) << #statement; \
        }                                                                           \
    } while (false)
