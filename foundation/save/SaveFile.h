#pragma once
// One save file: its path in the data folder and its bytes in memory for the save handler.
#include <memory>
#include <string>

#include "foundation/save/MemoryStream.h"
#include "foundation/save/paths/SPath.h"

class SaveFile {
public:
    // Touches no file.
    explicit SaveFile(const std::string& filename);
    ~SaveFile() { Dispose(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Absolute path: the data folder joined with the name given at construction.
    SimpleIO::SPath Filename;

    // A new empty stream, replacing (and releasing) the current one.
    MemoryStream& Stream();
    // All bytes of the file in a new stream positioned at 0. A missing or unreadable file raises
    // an I/O error.
    MemoryStream& Load();
    // Writes the current stream's bytes to the file (nothing without a stream); missing folders
    // are created and an existing file is replaced whole or, on failure, left as it was.
    void Save();
    // Removes a file, or a folder with its contents, at the path; nothing when neither exists.
    void Delete();
    void Dispose() { memStream.reset(); }

    // The stream of the last Load or Stream request; null before the first.
    MemoryStream* CurrentStream() const { return memStream.get(); }

private:
    std::unique_ptr<MemoryStream> memStream;
};
