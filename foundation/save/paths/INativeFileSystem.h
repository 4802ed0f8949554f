#pragma once
// The contract between path values and the platform's files and folders. Every path text handed
// in is a native text (the form SPath::ToString() gives); operations that touch the disk refuse a
// relative text. Tests swap in their own implementation through SPath::SetFileSystem.
//
// Main thread, except WriteAllBytes with a length: queued saves call it from the save writer
// thread, so an implementation keeps that member free of unguarded shared state.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/save/paths/Encoding.h"

namespace SimpleIO {

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };

enum class SpecialFolder { ApplicationData = 0, LocalApplicationData = 1, CommonApplicationData = 2, Desktop = 3, MyDocuments = 4 };

class INativeFileSystem {
public:
    virtual ~INativeFileSystem() = default;

    virtual std::string ChangeExtension(const std::string& path, const std::string& extension) = 0;
    virtual std::string Combine(const std::string& path1, const std::string& path2) = 0;
    virtual std::string Combine(const std::string& path1, const std::string& path2, const std::string& path3) = 0;
    virtual void DirectoryCreate(const std::string& path) = 0;
    virtual void DirectoryDelete(const std::string& path, bool recursive) = 0;
    virtual bool DirectoryExists(const std::string& path) = 0;
    virtual void DirectoryMove(const std::string& source, const std::string& dest) = 0;
    virtual bool ExistingPathIsDirectory(const std::string& path) = 0;
    virtual void FileCopy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) = 0;
    virtual void FileDelete(const std::string& path) = 0;
    virtual bool FileExists(const std::string& filename) = 0;
    // Replaces an existing destination file in one step.
    virtual void FileMove(const std::string& sourceFileName, const std::string& destFileName) = 0;
    virtual std::vector<std::string> GetDirectories(const std::string& path) = 0;
    virtual std::vector<std::string> GetDirectories(const std::string& path, const std::string& pattern) = 0;
    virtual std::vector<std::string> GetDirectories(const std::string& path, const std::string& pattern, SearchOption searchOption) = 0;
    virtual std::string GetFileNameWithoutExtension(const std::string& fileName) = 0;
    virtual std::vector<std::string> GetFiles(const std::string& path) = 0;
    virtual std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) = 0;
    virtual std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern, SearchOption searchOption) = 0;
    virtual std::string GetFullPath(const std::string& path) = 0;
    virtual std::string GetRandomFileName() = 0;
    // The empty text for any folder but the three application-data folders.
    virtual std::string GetFolderPath(SpecialFolder folder) = 0;
    virtual std::unique_ptr<std::istream> OpenRead(const std::string& path) = 0;
    virtual std::unique_ptr<std::iostream> OpenWrite(const std::string& path, FileMode mode) = 0;
    virtual std::vector<std::uint8_t> ReadAllBytes(const std::string& path) = 0;
    virtual std::vector<std::string> ReadAllLines(const std::string& path) = 0;
    // UTF-8, or UTF-16 when the file starts with a UTF-16 byte-order mark; answers UTF-8.
    virtual std::string ReadAllText(const std::string& path) = 0;
    // A byte-order mark still decides; without one the bytes are read in encoding.
    virtual std::string ReadAllText(const std::string& path, const Encoding& encoding) = 0;
    // The writers that replace a file do so atomically: the old file stays whole until the new
    // one is complete on disk.
    virtual void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    // Writes the first length bytes.
    virtual void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::int64_t length) = 0;
    virtual void WriteAllLines(const std::string& path, const std::vector<std::string>& contents) = 0;
    // UTF-8 without a byte-order mark.
    virtual void WriteAllText(const std::string& path, const std::string& contents) = 0;
    // contents (UTF-8) in encoding, after its byte-order mark when it writes one.
    virtual void WriteAllText(const std::string& path, const std::string& contents, const Encoding& encoding) = 0;
    // The appending writers create a missing file.
    virtual void WriteLines(const std::string& path, const std::vector<std::string>& contents) = 0;
    virtual void WriteLine(const std::string& path, const std::string& line) = 0;
    // Every folder link in path resolved; path itself when it cannot be resolved.
    virtual std::string Resolve(const std::string& path) = 0;

    virtual char DirectorySeparatorChar() = 0;
    virtual std::string TempPath() = 0;
    virtual std::string CurrentDirectory() = 0;
    virtual void SetCurrentDirectory(const std::string& value) = 0;
    virtual std::string HomeDirectory() = 0;
    virtual void SetHomeDirectory(const std::string& value) = 0;
    virtual std::string LocalAppData() = 0;
    virtual void SetLocalAppData(const std::string& value) = 0;
    virtual std::string CommonAppData() = 0;
    virtual void SetCommonAppData(const std::string& value) = 0;
    virtual std::string AppData() = 0;
    virtual void SetAppData(const std::string& value) = 0;
    virtual bool IsWindows() = 0;
    virtual void SetIsWindows(bool value) = 0;
    virtual bool IsLinux() = 0;
    virtual void SetIsLinux(bool value) = 0;
    virtual bool IsMac() = 0;
    virtual void SetIsMac(bool value) = 0;
};

}  // namespace SimpleIO
